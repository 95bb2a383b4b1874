// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpinEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <limits>

#include "Beep.h"

namespace {

constexpr int ButtonWidth = 15;
// Holding a button steps again after the delay, then at every interval.
constexpr int RepeatDelay = 400;
constexpr int RepeatInterval = 100;

bool IsWholeNumber(const QString& text) {
    const qsizetype start = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (start == text.size()) return false;
    return std::all_of(text.begin() + start, text.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// What typing may put into the number: digits, the signs and the decimal separator. Control
// characters pass, as they edit rather than insert.
bool Typeable(const QString& text) {
    const QList<uint> separator = QLocale().decimalPoint().toUcs4();
    const QList<uint> characters = text.toUcs4();
    return std::all_of(characters.begin(), characters.end(), [&](uint c) {
        return c < 0x20 || c == 0x7f || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
               separator == QList<uint>{c};
    });
}

}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner) { SetBounds(0, 0, 121, 22); }

int TSpinEdit::Value() const {
    bool ok = false;
    const int value = IsWholeNumber(Text()) ? Text().toInt(&ok, 10) : 0;
    return ok ? value : FMinValue;
}

void TSpinEdit::SetValue(int value) { SetText(QString::number(Bounded(value))); }

int TSpinEdit::Bounded(int value) const {
    // Not std::clamp: nothing stops MinValue from lying above MaxValue.
    if (FMinValue == FMaxValue) return value;
    if (value < FMinValue) return FMinValue;
    if (value > FMaxValue) return FMaxValue;
    return value;
}

void TSpinEdit::Step(int delta) {
    if (!TypingAllowed()) {
        MessageBeep(MB_OK);
        return;
    }
    // The 32-bit range is the outermost bound: a step from its end stays there.
    const std::int64_t next =
        std::clamp<std::int64_t>(std::int64_t{Value()} + delta, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max());
    SetValue(static_cast<int>(next));
}

void TSpinEdit::CMExit(TMessage& message) {
    // Typing is left alone until the user is done with the number.
    const int value = Value();
    if (Bounded(value) != value) SetValue(value);
    TCustomEdit::CMExit(message);
}

void TSpinEdit::MakeButtons() {
    // As in the combo edit: the buttons take no focus, and a press on one focuses the edit
    // without counting as a click into it.
    View()->setFocusPolicy(Qt::TabFocus);
    const auto make = [this](Qt::ArrowType arrow) {
        auto* button = new QToolButton(View());
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::ArrowCursor);
        WatchViewPart(button);
        button->show();
        return button;
    };
    FUpButton = make(Qt::UpArrow);
    FDownButton = make(Qt::DownArrow);
    FRepeatTimer = new QTimer(View());
    ConnectView(FRepeatTimer.data(), &QTimer::timeout, [this] { Repeat(); });
}

void TSpinEdit::SyncView() {
    TCustomEdit::SyncView();
    if (!View()) return;
    if (!FUpButton) MakeButtons();
    ArrangeButtons();
}

void TSpinEdit::BoundsChanged() {
    TCustomEdit::BoundsChanged();
    ArrangeButtons();
}

void TSpinEdit::ArrangeButtons() {
    if (!FUpButton) return;
    // One above the other at the right end.
    const QRect strip = ReserveRightEnd(ButtonWidth);
    const int upper = strip.height() / 2;
    FUpButton->setGeometry(strip.left(), strip.top(), strip.width(), upper);
    FDownButton->setGeometry(strip.left(), strip.top() + upper, strip.width(),
                             strip.height() - upper);
}

void TSpinEdit::ButtonDown(QToolButton* button) {
    if (!Focused()) SetFocus();
    FHeldButton = button;
    FRepeatTimer->start(RepeatDelay);
    Step(button == FUpButton ? 1 : -1);
}

void TSpinEdit::Repeat() {
    // A button the pointer has left, or let go, ends the repeat.
    if (!FHeldButton || !FHeldButton->isDown()) {
        FRepeatTimer->stop();
        return;
    }
    FRepeatTimer->start(RepeatInterval);
    Step(FHeldButton == FUpButton ? 1 : -1);
}

bool TSpinEdit::KeyDown(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (modifiers != Qt::NoModifier) return false;
            Step(key.key() == Qt::Key_Up ? 1 : -1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: MessageBeep(MB_OK); return true;
        default: break;
    }
    // Shortcuts (paste, cut, undo) pass untested; AltGr types, and is tested as typing is.
    if (CommandKey(modifiers)) return false;
    if (Typeable(key.text())) return false;
    MessageBeep(MB_OK);
    return true;
}

void TSpinEdit::MouseWheel(const QWheelEvent& wheel) {
    // A notch of a wheel is 120; a touchpad's small turns add up to notches.
    constexpr int Notch = 120;
    FWheelAngle += wheel.angleDelta().y();
    const int notches = FWheelAngle / Notch;
    FWheelAngle -= notches * Notch;
    for (int i = 0; i < std::abs(notches); ++i) Step(notches > 0 ? 1 : -1);
}

bool TSpinEdit::ViewEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            if (watched == View()) {
                View()->setFocus(Qt::MouseFocusReason);  // see MakeButtons
            } else if (watched == FUpButton || watched == FDownButton) {
                // The press goes on to the button, which shows itself pressed.
                ButtonDown(static_cast<QToolButton*>(watched));
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (watched == FHeldButton) {
                FRepeatTimer->stop();
                FHeldButton = nullptr;
            }
            break;
        case QEvent::KeyPress:
            if (watched == View() && KeyDown(*static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::Wheel:
            // A turn over the buttons comes on to the view.
            if (watched != View() || !View()->isEnabled()) break;
            MouseWheel(*static_cast<QWheelEvent*>(event));
            return true;
        case QEvent::InputMethod:
            // An input method types too.
            if (watched == View() &&
                !Typeable(static_cast<QInputMethodEvent*>(event)->commitString())) {
                MessageBeep(MB_OK);
                return true;
            }
            break;
        default: break;
    }
    return TCustomEdit::ViewEvent(watched, event);
}
