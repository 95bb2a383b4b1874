// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text label: sizes itself to its text, wraps words, aligns, and may focus (and name) a control.
#include <vector>

#include "Control.h"
#include "DrawText.h"

class TWinControl;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* owner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    // The control that the label's accelerator key focuses.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* control);

    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::StaticText; }
    // The label names its focus control.
    TWinControl* LabelFor() const override { return FFocusControl; }
    // Where the characters [first, first + length) of the caption land, in client pixels.
    TRect TextRunRect(int first, int length) const;

protected:
    ~TCustomLabel() override = default;
    void Notification(TComponent* component, TOperation operation) override;
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;
    void EnabledChanged() override;
    QWidget* CreateView(QWidget* parentView) override;
    void SyncView() override;
    void SiblingViewMade(const TControl* sibling) override;
    // The text as it reads: a label drawn over a gap of blanks in it (a number in a sentence)
    // reads in the gap's place.
    QString ShownName() const override;

    virtual QString GetLabelText() const { return Caption(); }
    // Measures (with DT_CALCRECT) or draws the text in `rect`.
    virtual void DoDrawText(TRect& rect, UINT flags);
    // DoDrawText's work with a given font: embossed while the label is disabled.
    void DrawLabelText(TRect& rect, UINT flags, const TFont& font);
    // Resizes the label to its text while AutoSize is on.
    virtual void AdjustBounds();
    // The colour an opaque label fills its background with.
    virtual TColor FillColor() const { return Color(); }
    UINT DrawTextBiDiModeFlags(UINT flags) const { return flags; }
    // The flags that Paint draws with: tabs, wrapping and alignment.
    UINT DrawStyle() const;
    // DrawStyle as DoDrawText finally passes it on, for placing text without drawing it.
    UINT PlacementStyle() const { return DrawStyle() | (FShowAccelChar ? 0 : DT_NOPREFIX); }
    // Where within `rect` the text itself goes; a label that draws more than its text keeps
    // that room free.
    virtual TRect TextArea(const TRect& rect) const { return rect; }
    // How far Layout moves the text down from the top of the label.
    int LayoutOffset() const;

private:
    // Qt names the focus control's view by the label whose view has it as its buddy.
    void LinkBuddy();
    // The other labels of the parent whose bounds overlap this one's: a number drawn in a
    // sentence's gap, or the sentence.
    std::vector<TCustomLabel*> OverlappingLabels() const;

    bool FAutoSize = true;
    bool FWordWrap = false;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FTransparent = false;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;
    bool FAdjusting = false;
};

class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}

protected:
    ~TLabel() override = default;
};
