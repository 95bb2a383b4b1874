#include "Button.h"

#include <QPushButton>

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

QPushButton* TButton::Button() const { return static_cast<QPushButton*>(View()); }

QWidget* TButton::CreateView(QWidget* parentView) {
    auto* button = new QPushButton(parentView);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    ConnectView(button, &QPushButton::clicked, [this] { Click(); });
    return button;
}

void TButton::SyncView() {
    TWinControl::SyncView();
    TextChanged();
}

void TButton::TextChanged() {
    if (Button()) Button()->setText(Caption());
}

bool TButton::DialogKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape && FCancel && !(modifiers & ~Qt::KeypadModifier)) {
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
