// SPDX-License-Identifier: GPL-3.0-or-later
#include "Edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>
#include <QStyle>
#include <QValidator>
#include <algorithm>
#include <limits>

#include "Beep.h"
#include "Clipboard.h"

// Every change the user tries in the view (a key, a paste, a drop) passes here before it lands;
// a refused one is undone by the line edit itself.
class TEditValidator : public QValidator {
public:
    TEditValidator(const TCustomEdit* edit, QObject* parent) : QValidator(parent), FEdit(edit) {}

    State validate(QString& input, int&) const override {
        return FEdit->AcceptsUserText(input) ? Acceptable : Invalid;
    }

private:
    const TCustomEdit* FEdit;
};

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

QLineEdit* TCustomEdit::LineEdit() const { return static_cast<QLineEdit*>(View()); }

void TCustomEdit::SetMaxLength(int value) { FMaxLength = std::max(value, 0); }

void TCustomEdit::SetReadOnly(bool value) {
    FReadOnly = value;
    TypingChanged();
}

void TCustomEdit::SetHideSelection(bool value) {
    FHideSelection = value;
    PushSelection();
}

void TCustomEdit::SetCtl3D(bool value) {
    FCtl3D = value;
    SyncView();  // the frame's width moves what lies inside it
}

void TCustomEdit::SetSelText(const QString& value) {
    const int caret = FSelStart + static_cast<int>(value.size());
    SetText(Text().left(FSelStart) + value + Text().mid(FSelStart + FSelLength));
    Select(caret, 0);
}

void TCustomEdit::SelectAll() {
    if (TypingAllowed()) Select(0, static_cast<int>(Text().size()));
}

void TCustomEdit::CopyToClipboard() const {
    if (FSelLength > 0) ClipboardSetText(SelText());
}

void TCustomEdit::Select(int start, int length) {
    const int size = static_cast<int>(Text().size());
    FSelStart = std::clamp(start, 0, size);
    FSelLength = std::clamp(length, 0, size - FSelStart);
    PushSelection();
}

void TCustomEdit::CMEnter(TMessage& message) {
    if (FAutoSelect && !FocusByMouseClick()) SelectAll();
    TWinControl::CMEnter(message);
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

QString TCustomEdit::ShownName() const {
    const TControl* label = NamingLabel();
    return label ? label->AccessibleName() : QString();
}

bool TCustomEdit::AcceptsText(const QString& text) const {
    return FMaxLength == 0 || text.size() <= FMaxLength;
}

bool TCustomEdit::CommandKey(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::GroupSwitchModifier) return false;
    const Qt::KeyboardModifiers command =
        modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return command && command != (Qt::ControlModifier | Qt::AltModifier);
}

bool TCustomEdit::AcceptsUserText(const QString& text) const {
    if (AcceptsText(text)) return true;
    // The line edit also asks about the text it already shows; only a refused change beeps.
    if (text != Text()) MessageBeep(MB_OK);
    return false;
}

void TCustomEdit::TextChanged() {
    if (FTextFromView) {
        SelectionFromView();
    } else {
        FSelStart = 0;
        FSelLength = 0;
        PushText();
    }
    Change();
}

void TCustomEdit::TypingChanged() {
    if (LineEdit()) LineEdit()->setReadOnly(!TypingAllowed());
}

void TCustomEdit::AlignmentChanged() {
    if (LineEdit()) LineEdit()->setAlignment(TextAlignment() | Qt::AlignVCenter);
}

QWidget* TCustomEdit::CreateView(QWidget* parentView) {
    auto* edit = new QLineEdit(parentView);
    // The length limit is ours to apply, to what the user does only; code may set any text.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new TEditValidator(this, edit));
    const auto selectionFromView = [this] { SelectionFromView(); };
    ConnectView(edit, &QLineEdit::textChanged, [this] { TextFromView(); });
    ConnectView(edit, &QLineEdit::selectionChanged, selectionFromView);
    ConnectView(edit, &QLineEdit::cursorPositionChanged, selectionFromView);
    return edit;
}

void TCustomEdit::SyncView() {
    TWinControl::SyncView();
    QLineEdit* edit = LineEdit();
    if (!edit) return;
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, ColorToQColor(Color()));
    edit->setPalette(palette);
    if (Cursor() == crDefault) edit->setCursor(Qt::IBeamCursor);
    TypingChanged();
    AlignmentChanged();
    PushFrame();
    PushText();
}

bool TCustomEdit::ViewEvent(QObject* watched, QEvent* event) {
    if (watched != View()) return TWinControl::ViewEvent(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason) {
                // A line edit selects its whole text when the focus comes by the keyboard; what
                // is selected is the layer's to decide (AutoSelect), so the view is told the
                // focus came another way. Qt's window knows it came by the keyboard all the same.
                QFocusEvent other(QEvent::FocusIn, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(View(), &other);
                return true;
            }
            PushSelection();  // shows what was hidden
            break;
        }
        case QEvent::KeyPress: {
            // A key pressed with Alt is a mnemonic or nothing, never typing, though a line edit
            // would type it: it goes past the view on to the form.
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->modifiers() & Qt::AltModifier) && CommandKey(key->modifiers()) &&
                !key->text().isEmpty() && key->text().front().isPrint()) {
                event->ignore();
                return true;
            }
            break;
        }
        case QEvent::FocusOut: {
            // A menu of the edit's own works on the selection it shows.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || FLeaving) break;
            // A line edit drops its selection when the focus moves on; ours keep it, as the layer
            // does, so it is told the focus left the way that keeps the selection, and then
            // hides it unless told not to.
            QScopedValueRollback leaving(FLeaving, true);
            QFocusEvent keeping(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(View(), &keeping);
            PushSelection();
            return true;
        }
        default: break;
    }
    return TWinControl::ViewEvent(watched, event);
}

void TCustomEdit::TextFromView() {
    if (FPushing) return;
    QScopedValueRollback fromView(FTextFromView, true);
    SetText(LineEdit()->text());
}

void TCustomEdit::SelectionFromView() {
    if (FPushing) return;
    const QLineEdit* edit = LineEdit();
    if (edit->hasSelectedText()) {
        FSelStart = static_cast<int>(edit->selectionStart());
        FSelLength = static_cast<int>(edit->selectionLength());
    } else {
        FSelStart = edit->cursorPosition();
        FSelLength = 0;
    }
}

void TCustomEdit::PushText() {
    QLineEdit* edit = LineEdit();
    if (!edit) return;
    if (edit->text() != Text()) {
        QScopedValueRollback pushing(FPushing, true);
        edit->setText(Text());
    }
    PushSelection();
}

void TCustomEdit::PushSelection() {
    QLineEdit* edit = LineEdit();
    if (!edit) return;
    QScopedValueRollback pushing(FPushing, true);
    if (FSelLength > 0 && (edit->hasFocus() || !FHideSelection)) {
        edit->setSelection(FSelStart, FSelLength);
    } else {
        // A hidden selection leaves the caret, and so the scrolled text, where the shown one would.
        edit->deselect();
        edit->setCursorPosition(FSelStart + FSelLength);
    }
}

QRect TCustomEdit::ReserveRightEnd(int width) {
    QLineEdit* edit = LineEdit();
    if (!edit) return {};
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    edit->setTextMargins(0, 0, width, 0);
    return {Width() - frame - width, frame, width, Height() - 2 * frame};
}

void TCustomEdit::PushFrame() {
    QLineEdit* edit = LineEdit();
    if (!edit) return;
    const QString sheet = FCtl3D ? QString()
                                 : QStringLiteral(
                                       "QLineEdit { border: 1px solid palette(shadow); "
                                       "background: palette(base); }");
    if (edit->styleSheet() != sheet) edit->setStyleSheet(sheet);
}
