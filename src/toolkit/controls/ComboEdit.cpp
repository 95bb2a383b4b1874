// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComboEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>

#include "BitBtn.h"

TComboEdit::TComboEdit(TComponent* owner) : TCustomEdit(owner) {}

void TComboEdit::SetGlyph(const QPixmap& glyph) {
    FGlyph = TransparentGlyph(glyph);
    SyncView();
}

void TComboEdit::SetButtonHint(const QString& value) {
    FButtonHint = value;
    SyncView();
}

void TComboEdit::SetButtonWidth(int value) {
    FButtonWidth = std::max(value, 0);
    ArrangeButton();
}

void TComboEdit::SetDirectInput(bool value) {
    FDirectInput = value;
    TypingChanged();
}

void TComboEdit::ButtonClick() {
    if (OnButtonClick) OnButtonClick(this);
}

void TComboEdit::MakeButton() {
    // Qt would hand a click on the button to the line edit as a click into it, which does not
    // select; so the line edit takes no click focus from Qt, and ViewEvent gives it the focus
    // for clicks into the text only.
    View()->setFocusPolicy(Qt::TabFocus);
    FButton = new QToolButton(View());
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
    ConnectView(FButton.data(), &QToolButton::clicked, [this] { ButtonClick(); });
    WatchViewPart(FButton);
    FButton->show();
}

void TComboEdit::ViewDropped() { FButton = nullptr; }

void TComboEdit::SyncView() {
    TCustomEdit::SyncView();
    if (!View()) return;
    if (!FButton) MakeButton();
    FButton->setIcon(QIcon(FGlyph));
    FButton->setIconSize(FGlyph.deviceIndependentSize().toSize());
    FButton->setText(FGlyph.isNull() ? QStringLiteral("…") : QString());
    FButton->setToolTip(ShowHint() ? FButtonHint : QString());
    // A button showing a glyph alone is read aloud by what it does, which its hint says.
    FButton->setAccessibleName(FButtonHint);
    ArrangeButton();
}

void TComboEdit::BoundsChanged() {
    TCustomEdit::BoundsChanged();
    ArrangeButton();
}

void TComboEdit::ArrangeButton() {
    if (FButton) FButton->setGeometry(ReserveRightEnd(FButtonWidth));
}

bool TComboEdit::ViewEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (watched == View()) {
                // A click into the text focuses the edit as a click; see MakeButton.
                View()->setFocus(Qt::MouseFocusReason);
            } else if (watched == FButton && !Focused() &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // The press goes on to the button; the edit takes the focus first, so that a
                // handler of the button finds it focused with its text selected.
                SetFocus();
            }
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == View() && key->key() == Qt::Key_Down &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
                ButtonClick();
                return true;
            }
            break;
        }
        default: break;
    }
    return TCustomEdit::ViewEvent(watched, event);
}
