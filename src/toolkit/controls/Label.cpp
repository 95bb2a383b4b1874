// SPDX-License-Identifier: GPL-3.0-or-later
#include "Label.h"

#include <QLabel>
#include <QRegularExpression>

#include "WinControl.h"

namespace {

bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace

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
    // A control that is going could not tell the label when it is gone.
    if (control && control->Destroying()) control = nullptr;
    if (control == FFocusControl) return;
    // The old control keeps its free-notification: a derived label may watch it for a reason
    // of its own, and a notification nobody needs any more does no harm.
    TWinControl* old = FFocusControl;
    FFocusControl = control;
    if (control) FreeNotification(control);
    LinkBuddy();
    // Each was named by its label, or is no longer.
    if (old) old->AccessibleNameChanged();
    if (control) control->AccessibleNameChanged();
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl) {
        FFocusControl = nullptr;
        LinkBuddy();
    }
}

QWidget* TCustomLabel::CreateView(QWidget* parentView) {
    // A label's view is a QLabel, as Qt's accessibility knows a control by the QLabel beside it
    // whose buddy it is. The label paints it, as any graphic control paints its view; it shows
    // no text of its own and takes no shortcut.
    auto* view = new QLabel(parentView);
    view->setAttribute(Qt::WA_NoSystemBackground);
    return view;
}

void TCustomLabel::SyncView() {
    TGraphicControl::SyncView();
    LinkBuddy();
}

void TCustomLabel::SiblingViewMade(const TControl* sibling) {
    if (sibling == FFocusControl) LinkBuddy();
}

void TCustomLabel::LinkBuddy() {
    if (auto* view = static_cast<QLabel*>(View()))
        view->setBuddy(FFocusControl ? FFocusControl->View() : nullptr);
}

QString TCustomLabel::ShownName() const {
    const QString text = GetLabelText();
    const auto plain = [this](const QString& part) {
        return FShowAccelChar ? TextWithoutAccelerators(part) : part;
    };
    // A gap is a run of blanks; the controls drawn over one are the labels of the parent (not
    // this one) whose bounds cross where the run lands.
    static const QRegularExpression gaps(QStringLiteral(" {2,}"));
    QString spoken;
    qsizetype from = 0;
    auto runs = gaps.globalMatch(text);
    const std::vector<TCustomLabel*> over = OverlappingLabels();
    while (!over.empty() && runs.hasNext()) {
        const QRegularExpressionMatch run = runs.next();
        TRect where = TextRunRect(int(run.capturedStart()), int(run.capturedLength()));
        OffsetRect(where, Left(), Top());
        spoken += plain(text.mid(from, run.capturedStart() - from));
        spoken += u' ';
        for (const TCustomLabel* label : over)
            if (Overlap(label->BoundsRect(), where)) spoken += plain(label->Caption()) + u' ';
        from = run.capturedEnd();
    }
    spoken += plain(text.mid(from));
    return spoken.simplified();
}

void TCustomLabel::SetBounds(int left, int top, int width, int height) {
    TGraphicControl::SetBounds(left, top, width, height);
    Invalidate();
}

TRect TCustomLabel::TextRunRect(int first, int length) const {
    const TRect area = TextArea(ClientRect());
    TRect run = ::TextRunRect(Font().ToQFont(), GetLabelText(), area.Width(), PlacementStyle(),
                              first, length);
    OffsetRect(run, area.Left, area.Top + LayoutOffset());
    return run;
}

void TCustomLabel::TextChanged() {
    AdjustBounds();
    Invalidate();
    // What reads this caption too: the control it names, a sentence whose gap it fills.
    if (FFocusControl) FFocusControl->AccessibleNameChanged();
    for (TCustomLabel* label : OverlappingLabels()) label->AccessibleNameChanged();
}

std::vector<TCustomLabel*> TCustomLabel::OverlappingLabels() const {
    std::vector<TCustomLabel*> labels;
    if (!Parent()) return labels;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* label = dynamic_cast<TCustomLabel*>(Parent()->Controls(i));
        if (label && label != this && label->Visible() &&
            Overlap(label->BoundsRect(), BoundsRect()))
            labels.push_back(label);
    }
    return labels;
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
        Canvas().Brush().SetColor(FillColor());
        Canvas().Brush().SetStyle(bsSolid);
        Canvas().FillRect(ClientRect());
    }
    Canvas().Brush().SetStyle(bsClear);
    TRect rect = ClientRect();
    OffsetRect(rect, 0, LayoutOffset());
    DoDrawText(rect, DrawStyle());
}

int TCustomLabel::LayoutOffset() const {
    if (FLayout == tlTop) return 0;
    // Measuring touches nothing but the canvas font, which every drawing sets afresh.
    TRect measured = ClientRect();
    const_cast<TCustomLabel*>(this)->DoDrawText(measured, DrawStyle() | DT_CALCRECT);
    const int room = Height() - measured.Bottom;
    return FLayout == tlBottom ? room : room / 2;
}

void TCustomLabel::AdjustBounds() {
    if (!FAutoSize || FAdjusting || Loading()) return;
    FAdjusting = true;
    TRect rect = ClientRect();
    DoDrawText(rect, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
    int left = Left();
    if (FAlignment == taRightJustify) left += Width() - rect.Right;
    SetBounds(left, Top(), rect.Right, rect.Bottom);
    FAdjusting = false;
}
