// SPDX-License-Identifier: GPL-3.0-or-later
#include "Button.h"

#include <QPushButton>

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

QPushButton* TButton::Button() const { return static_cast<QPushButton*>(View()); }

void TButton::SetDefault(bool value) {
    FDefault = value;
    SyncView();  // a default button has a look of its own
}

QWidget* TButton::CreateView(QWidget* parentView) {
    auto* button = new QPushButton(parentView);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    ConnectView(button, &QPushButton::clicked, [this] { Click(); });
    return button;
}

void TButton::SyncView() {
    TWinControl::SyncView();
    if (Button()) Button()->setDefault(FDefault);
    TextChanged();
}

void TButton::TextChanged() {
    if (Button()) Button()->setText(Caption());
}

bool TButton::DialogKey(int key, Qt::KeyboardModifiers modifiers) {
    // The form hears only of keys that the focused control left.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (((key == Qt::Key_Escape && FCancel) || (enter && FDefault)) &&
        !(modifiers & ~Qt::KeypadModifier)) {
        Click();
        return true;
    }
    return false;
}

void TButton::Click() {
    if (FModalResult != mrNone)
        if (TCustomForm* form = ParentForm()) form->SetModalResult(FModalResult);
    TWinControl::Click();
}
