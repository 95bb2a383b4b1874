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
    bool Default() const { return FDefault; }
    void SetDefault(bool value) { FDefault = value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    void Click() override;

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
