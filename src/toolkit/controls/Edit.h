// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One-line edits. The layer holds the text and the selection; the QLineEdit view shows them and
// hands every change the user makes back to the layer.
#include "WinControl.h"

class QLineEdit;

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);

    // 0 means no limit. It bounds what the user types or pastes, not what code sets.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // Select the whole text when the focus arrives other than by a click into the edit.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    // Whether the selection is hidden while the edit does not have the focus; it is kept either
    // way, and shows again when the focus comes back.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    // Off gives a flat one-pixel border.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool value);

    // The selection, or the caret at SelStart when SelLength is 0. Setting the text leaves the
    // caret at 0 and nothing selected.
    int SelStart() const { return FSelStart; }
    void SetSelStart(int value) { Select(value, 0); }
    int SelLength() const { return FSelLength; }
    void SetSelLength(int value) { Select(FSelStart, value); }
    QString SelText() const { return Text().mid(FSelStart, FSelLength); }
    // Replaces the selection and leaves the caret after the new text.
    void SetSelText(const QString& value);

    // Selects the whole text, but only while the user may type into the edit.
    void SelectAll();
    void ClearSelection() { Select(FSelStart, 0); }
    // Puts the selection on the clipboard as plain text; nothing when nothing is selected.
    void CopyToClipboard() const;

    // Raised after every change of the text, whoever made it.
    TNotifyEvent OnChange;

    QAccessible::Role AccessibleRole() const override { return QAccessible::NoRole; }

protected:
    ~TCustomEdit() override = default;
    void CMEnter(TMessage& message) override;
    QWidget* CreateView(QWidget* parentView) override;
    void SyncView() override;
    bool ViewEvent(QObject* watched, QEvent* event) override;
    void TextChanged() override;
    // An edit's text is its value, not its name: it is named by its label alone.
    QString ShownName() const override;

    virtual void Change();
    // Whether the user may type; a kind with more conditions adds them.
    virtual bool TypingAllowed() const { return !FReadOnly; }
    // Whether the user may turn the text into `text`; refused edits beep and leave no trace.
    virtual bool AcceptsText(const QString& text) const;
    virtual Qt::Alignment TextAlignment() const { return Qt::AlignLeft; }
    // Whether a key pressed with `modifiers` is a command (a shortcut, a mnemonic) rather than
    // typing. AltGr, the third level of a layout, types: Qt reports it as the group switch, or
    // as Ctrl+Alt where the system does.
    static bool CommandKey(Qt::KeyboardModifiers modifiers);
    void TypingChanged();
    void AlignmentChanged();
    // Keeps `width` pixels at the right end, inside the frame, clear of the text for buttons;
    // returns that strip in the view's coordinates.
    QRect ReserveRightEnd(int width);

    QLineEdit* LineEdit() const;

private:
    friend class TEditValidator;
    bool AcceptsUserText(const QString& text) const;
    void Select(int start, int length);
    void TextFromView();
    void SelectionFromView();
    void PushText();
    void PushSelection();
    void PushFrame();

    int FMaxLength = 0;
    bool FReadOnly = false;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    bool FCtl3D = true;
    int FSelStart = 0;
    int FSelLength = 0;
    bool FTextFromView = false;  // the change being handled was made by the user in the view
    bool FPushing = false;       // the view is being brought in line with the layer
    bool FLeaving = false;       // the view is being told that the focus left it
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}

protected:
    ~TEdit() override = default;
};
