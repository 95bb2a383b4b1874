/*
 * Draws a label's text on its canvas and, when AutoSize is on, resizes the control to fit that
 * text. Each property setter stores its value and then re-measures through AdjustBounds, repaints
 * through Invalidate, or does both. Measuring and painting both go through DoDrawText, and the
 * DT_CALCRECT flag tells it to measure instead of draw. AdjustBounds does nothing while the
 * control is loading, so Loaded runs it once loading ends. The focus control is watched through
 * free notification, and its pointer is cleared when that control is removed.
 */
#include "Label.h"

#include "WinControl.h"

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

void TCustomLabel::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetAlignment(TAlignment value) {
    FAlignment = value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value) {
    FLayout = value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool value) {
    FTransparent = value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
    FShowAccelChar = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* control) {
    if (control == FFocusControl) return;
    // Notification is given up for the old control and requested for the new one, so only the
    // current control's removal clears the pointer.
    if (FFocusControl) RemoveFreeNotification(FFocusControl);
    FFocusControl = control;
    if (control) FreeNotification(control);
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::SetBounds(int left, int top, int width, int height) {
    TGraphicControl::SetBounds(left, top, width, height);
    Invalidate();
}

TRect TCustomLabel::TextRunRect(int first, int length) const {
    const UINT flags = DrawStyle() | (FShowAccelChar ? 0 : DT_NOPREFIX);
    return ::TextRunRect(Font().ToQFont(), GetLabelText(), Width(), flags, first, length);
}

void TCustomLabel::TextChanged() {
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TCustomLabel::EnabledChanged() { Invalidate(); }

UINT TCustomLabel::DrawStyle() const {
    UINT flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
    switch (FAlignment) {
    case taLeftJustify: flags |= DT_LEFT; break;
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    }
    return flags;
}

void TCustomLabel::DoDrawText(TRect& rect, UINT flags) { DrawLabelText(rect, flags, Font()); }

void TCustomLabel::DrawLabelText(TRect& rect, UINT flags, const TFont& font) {
    QString text = GetLabelText();
    // An empty label still measures one line high; a lone "&" would otherwise vanish.
    if ((flags & DT_CALCRECT) && (text.isEmpty() || (FShowAccelChar && text == u"&"))) text += u' ';
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    flags = DrawTextBiDiModeFlags(flags);
    Canvas().SetFont(font);
    // A disabled label is drawn twice: a highlight copy one pixel down and to the right, then a
    // shadow copy in place. Measuring skips both passes.
    if (Enabled() || (flags & DT_CALCRECT)) {
        DrawTextA(Canvas(), text, -1, rect, flags);
        return;
    }
    OffsetRect(rect, 1, 1);
    Canvas().Font().SetColor(clBtnHighlight);
    DrawTextA(Canvas(), text, -1, rect, flags);
    OffsetRect(rect, -1, -1);
    Canvas().Font().SetColor(clBtnShadow);
    DrawTextA(Canvas(), text, -1, rect, flags);
}

void TCustomLabel::Paint() {
    if (!FTransparent) {
        Canvas().Brush().SetColor(Color());
        Canvas().Brush().SetStyle(bsSolid);
        Canvas().FillRect(ClientRect());
    }
    Canvas().Brush().SetStyle(bsClear);
    TRect rect = ClientRect();
    const UINT style = DrawStyle();
    if (FLayout != tlTop) {
        TRect measured = rect;
        DoDrawText(measured, style | DT_CALCRECT);
        // For a label 40 pixels high whose text measures 16 high, tlBottom moves the text down 24
        // pixels and tlCenter moves it down 12.
        const int shift = Height() - measured.Bottom;
        OffsetRect(rect, 0, FLayout == tlBottom ? shift : shift / 2);
    }
    DoDrawText(rect, style);
}

void TCustomLabel::AdjustBounds() {
    // FAdjusting keeps a nested call from starting a second adjustment while one is under way.
    if (!FAutoSize || FAdjusting || Loading()) return;
    FAdjusting = true;
    TRect rect = ClientRect();
    // Alignment flags are left out because they do not change the measured size.
    DoDrawText(rect, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
    int left = Left();
    // A right-justified label keeps its right edge: a label 100 wide whose text needs 60 moves its
    // left edge 40 pixels to the right.
    if (FAlignment == taRightJustify) left += Width() - rect.Right;
    SetBounds(left, Top(), rect.Right, rect.Bottom);
    FAdjusting = false;
}
