// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An edit with a small button at its right end that shows a glyph.
#include <QPixmap>
#include <QPointer>

#include "Edit.h"

class QToolButton;

class TComboEdit : public TCustomEdit {
public:
    explicit TComboEdit(TComponent* owner);

    const QPixmap& Glyph() const { return FGlyph; }
    // Pixels in the glyph's lower-left colour are drawn transparent. Without a glyph the button
    // shows an ellipsis.
    void SetGlyph(const QPixmap& glyph);
    // The button's tooltip, shown while ShowHint is on, and its name read aloud.
    const QString& ButtonHint() const { return FButtonHint; }
    void SetButtonHint(const QString& value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int value);
    // Whether the user may type into the edit; the button works either way.
    bool DirectInput() const { return FDirectInput; }
    void SetDirectInput(bool value);

    // What a press of the button does (a click, or Alt+Down in the edit): raises OnButtonClick.
    virtual void ButtonClick();

    // Its sender is the edit.
    TNotifyEvent OnButtonClick;

protected:
    ~TComboEdit() override = default;
    void SyncView() override;
    void BoundsChanged() override;
    bool ViewEvent(QObject* watched, QEvent* event) override;
    bool TypingAllowed() const override { return TCustomEdit::TypingAllowed() && FDirectInput; }
    void ViewDropped() override;

private:
    void MakeButton();
    void ArrangeButton();

    QPixmap FGlyph;
    QString FButtonHint;
    int FButtonWidth = 21;
    bool FDirectInput = true;
    QPointer<QToolButton> FButton;
};
