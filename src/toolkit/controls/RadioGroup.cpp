// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioGroup.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>

#include "DrawText.h"

namespace {

// Where the caption starts on the frame's top line.
constexpr int CaptionLeft = 8;

// An item takes a click anywhere in its cell, not only on its mark and text.
class TRadioItem : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

TRadioGroup::TRadioGroup(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 185, 105);
}

void TRadioGroup::SetItems(const QStringList& items) {
    FItems = items;
    if (FItemIndex >= FItems.size()) FItemIndex = -1;
    MakeButtons();
}

void TRadioGroup::SetColumns(int columns) {
    FColumns = std::clamp(columns, 1, 16);
    ArrangeButtons();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= FItems.size()) index = -1;
    FItemIndex = index;
    CheckButtons();
}

void TRadioGroup::CheckButtons() {
    for (size_t i = 0; i < FButtons.size(); ++i) {
        // An exclusive radio button refuses to be unchecked, even when no item is to be chosen.
        FButtons[i]->setAutoExclusive(false);
        FButtons[i]->setChecked(int(i) == FItemIndex);
        FButtons[i]->setAutoExclusive(true);
    }
}

void TRadioGroup::SyncView() {
    TWinControl::SyncView();
    TextChanged();
    // Made once per view: making them again would drop the focus that one of them holds.
    if (FButtons.empty()) MakeButtons();
}

void TRadioGroup::TextChanged() { Invalidate(); }

void TRadioGroup::FontChanged() {
    TWinControl::FontChanged();
    ArrangeButtons();  // the caption's height decides where the items begin
}

int TRadioGroup::CaptionHeight() const { return QFontMetrics(Font().ToQFont()).height(); }

bool TRadioGroup::ViewEvent(QObject* watched, QEvent* event) {
    if (watched == View() && event->type() == QEvent::Paint) {
        QPainter painter(View());
        TCanvas canvas(painter);
        Paint(canvas);
        return true;
    }
    return TWinControl::ViewEvent(watched, event);
}

void TRadioGroup::Paint(TCanvas& canvas) {
    canvas.SetFont(Font());
    if (!View()->isEnabled()) canvas.Font().SetColor(clGrayText);
    const int height = CaptionHeight();
    // The frame's top line runs through the middle of the caption.
    canvas.EtchFrame({0, height / 2 - 1, Width(), Height()});
    if (Caption().isEmpty()) return;
    TRect text{CaptionLeft, 0, Width() - CaptionLeft, height};
    DrawTextA(canvas, Caption(), -1, text, DT_SINGLELINE | DT_CALCRECT);
    text.Right = std::min(text.Right, Width() - CaptionLeft);
    // The line breaks off a little before the caption and goes on a little after it.
    canvas.Brush().SetColor(Color());
    canvas.FillRect({text.Left - 2, 0, text.Right + 2, height});
    DrawTextA(canvas, Caption(), -1, text, DT_SINGLELINE);
}

void TRadioGroup::BoundsChanged() {
    TWinControl::BoundsChanged();
    ArrangeButtons();
}

void TRadioGroup::FocusView(Qt::FocusReason reason) {
    if (FButtons.empty()) return TWinControl::FocusView(reason);
    const size_t index = FItemIndex >= 0 ? size_t(FItemIndex) : 0;
    FButtons[index]->setFocus(reason);
}

void TRadioGroup::MakeButtons() {
    if (!View()) return;
    // The old items may be the one whose click is running (a handler that renames the items).
    const bool focused = Focused();
    for (QRadioButton* button : FButtons) DisposeViewWidget(button);
    FButtons.clear();
    for (int i = 0; i < FItems.size(); ++i) {
        auto* button = new TRadioItem(FItems[i], View());
        WatchViewPart(button);
        ConnectView(button, &QRadioButton::clicked, [this, i] { ButtonClicked(i); });
        button->show();
        FButtons.push_back(button);
    }
    CheckButtons();
    ArrangeButtons();
    // The item that had Qt's focus went with the old ones.
    if (focused) FocusView(Qt::OtherFocusReason);
}

void TRadioGroup::ArrangeButtons() {
    if (FButtons.empty()) return;
    // Inside the frame, below the caption, the items share the height row by row and the width
    // column by column.
    const int count = static_cast<int>(FButtons.size());
    const int perColumn = (count + FColumns - 1) / FColumns;
    const int captionHeight = CaptionHeight();
    const int width = (Width() - 10) / FColumns;
    const int rest = Height() - captionHeight - 5;
    const int height = rest / perColumn;
    const int top = captionHeight + 1 + (rest % perColumn) / 2;
    for (int i = 0; i < count; ++i)
        FButtons[size_t(i)]->setGeometry((i / perColumn) * width + 8,
                                         (i % perColumn) * height + top, width, height);
}

void TRadioGroup::ButtonClicked(int index) {
    if (index == FItemIndex) return;
    FItemIndex = index;
    Click();
}
