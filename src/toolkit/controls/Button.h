// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Push buttons.
#include "Forms.h"

class QPushButton;

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    // Esc anywhere in the form presses the cancel button.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    // Enter anywhere in the form presses the default button, unless the focused control takes
    // Enter itself: a focused button presses itself, an edit may have a use of its own for it.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    void Click() override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::NoRole; }

protected:
    ~TButton() override = default;
    QWidget* CreateView(QWidget* parentView) override;
    void SyncView() override;
    void TextChanged() override;
    bool DialogKey(int key, Qt::KeyboardModifiers modifiers) override;
    QPushButton* Button() const;

private:
    bool FCancel = false;
    bool FDefault = false;
    TModalResult FModalResult = mrNone;
};
