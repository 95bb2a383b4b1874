// SPDX-License-Identifier: GPL-3.0-or-later
#include "Button.h"

#include <QPainter>
#include <QPushButton>

namespace {

// A push button that marks its focus with a dotted rectangle inside its face, whichever way the
// focus came: the style's own mark is a faint outline, drawn only for a focus moved by the
// keyboard.
class TButtonView : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        TCanvas canvas(painter);
        canvas.Font().SetColor(clBtnText);
        canvas.DrawFocusRect({3, 3, width() - 3, height() - 3});
    }
};

}  // namespace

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
    auto* button = new TButtonView(parentView);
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
