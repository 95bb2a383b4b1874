// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "TracedCaptions.h"

namespace {

// Adds nothing to CaptionFixture; it only names the suite.
class Placement : public CaptionFixture {};

// A size for table rows, width then height.
struct TSize {
    int Width;
    int Height;
};

// Checks the defaults straight after making, before any binding: a label stands top left, and a
// button right top with caption "..." at 23 by 23. Both have margin 0 and size adjusting on, and
// the hook entry exists even though nothing is bound.
TEST_F(Placement, CaptionsAreMadeUnboundWithTheirKindsOwnDefaults) {
    TTracedLabel* label = Label("L", 1);
    EXPECT_EQ(label->PositionAlign(), paTopLeft);
    EXPECT_EQ(label->FocusedColor(), clActiveCaption);
    EXPECT_EQ(label->FocusedFont().Color(), clCaptionText);
    EXPECT_EQ(label->FocusedFont().Name(), TFont().Name());
    EXPECT_EQ(label->FocusedFont().Height(), TFont().Height());
    EXPECT_TRUE(label->MarkFocusedControl());
    EXPECT_FALSE(label->ControlFocused());

    TTracedButton* button = Button("B", 2);
    EXPECT_EQ(button->PositionAlign(), paRightTop);
    EXPECT_EQ(button->Caption(), "...");
    EXPECT_EQ(button->Width(), 23);
    EXPECT_EQ(button->Height(), 23);

    // The '-' entries show that a fresh caption is on no control, is in no chain and passes
    // messages to no procedure.
    EXPECT_EQ(Links(label), "L: on -, next -, prev -, passes to -");
    EXPECT_EQ(Links(button), "B: on -, next -, prev -, passes to -");
    EXPECT_EQ(label->Margin(), 0);
    EXPECT_EQ(button->Margin(), 0);
    EXPECT_TRUE(label->PCBAdjustSize());
    EXPECT_TRUE(button->PCBAdjustSize());
    EXPECT_NE(label->HookInstance(), nullptr);
    EXPECT_NE(button->HookInstance(), nullptr);
}

TEST_F(Placement, ACaptionIsPlacedBesideItsControlByPositionMarginAndAdjustSize) {
    struct Row {
        const char* name;
        bool button;
        TRect control;
        std::optional<TSize> caption;  // none: the caption's size as made
        TPosAlign position;
        int margin;
        bool adjust;
        TRect placed;
    };
    const TRect c{100, 50, 220, 71};  // Left 100, Top 50, Width 120, Height 21
    // Worked unadjusted rows with c and margin 4: right top gives Left 220 + 4 = 224 and Right
    // 264; right bottom gives Top 71 - 13 = 58; right centre gives Top 50 + (21 - 13) / 2 = 54;
    // left gives Right 100 - 4 = 96; above gives Bottom 50 - 4 = 46 and Top 33; top centre gives
    // Left 100 + (120 - 40) / 2 = 140.
    const TSize label{40, 13};
    // Adjusted rows stretch a side caption to the control's height (50 to 71) and a caption above
    // or below to its width (100 to 220), so alignment along that edge stops mattering. A negative
    // margin overlaps: 220 - 5 = 215. Centring a taller caption gives 50 + (21 - 26) / 2 = 50 - 2
    // = 48, not 47; a wider one gives 100 + (120 - 125) / 2 = 98. The made button, 23 by 23 at
    // margin 0, lands at 220 to 243, with its height adjusted to 21.
    const Row rows[] = {
        {"right top", false, c, label, paRightTop, 4, false, {224, 50, 264, 63}},
        {"right bottom", false, c, label, paRightBottom, 4, false, {224, 58, 264, 71}},
        {"right centre", false, c, label, paRightCenter, 4, false, {224, 54, 264, 67}},
        {"left top", false, c, label, paLeftTop, 4, false, {56, 50, 96, 63}},
        {"left bottom", false, c, label, paLeftBottom, 4, false, {56, 58, 96, 71}},
        {"left centre", false, c, label, paLeftCenter, 4, false, {56, 54, 96, 67}},
        {"top left", false, c, label, paTopLeft, 4, false, {100, 33, 140, 46}},
        {"top right", false, c, label, paTopRight, 4, false, {180, 33, 220, 46}},
        {"top centre", false, c, label, paTopCenter, 4, false, {140, 33, 180, 46}},
        {"bottom left", false, c, label, paBottomLeft, 4, false, {100, 75, 140, 88}},
        {"bottom right", false, c, label, paBottomRight, 4, false, {180, 75, 220, 88}},
        {"bottom centre", false, c, label, paBottomCenter, 4, false, {140, 75, 180, 88}},
        {"right top, adjusted", false, c, label, paRightTop, 4, true, {224, 50, 264, 71}},
        {"right bottom, adjusted", false, c, label, paRightBottom, 4, true, {224, 50, 264, 71}},
        {"right centre, adjusted", false, c, label, paRightCenter, 4, true, {224, 50, 264, 71}},
        {"left top, adjusted", false, c, label, paLeftTop, 4, true, {56, 50, 96, 71}},
        {"left bottom, adjusted", false, c, label, paLeftBottom, 4, true, {56, 50, 96, 71}},
        {"left centre, adjusted", false, c, label, paLeftCenter, 4, true, {56, 50, 96, 71}},
        {"top left, adjusted", false, c, label, paTopLeft, 4, true, {100, 33, 220, 46}},
        {"top right, adjusted", false, c, label, paTopRight, 4, true, {100, 33, 220, 46}},
        {"top centre, adjusted", false, c, label, paTopCenter, 4, true, {100, 33, 220, 46}},
        {"bottom left, adjusted", false, c, label, paBottomLeft, 4, true, {100, 75, 220, 88}},
        {"bottom right, adjusted", false, c, label, paBottomRight, 4, true, {100, 75, 220, 88}},
        {"bottom centre, adjusted", false, c, label, paBottomCenter, 4, true, {100, 75, 220, 88}},
        {"a negative margin overlaps on the right",
         false,
         c,
         label,
         paRightTop,
         -5,
         false,
         {215, 50, 255, 63}},
        {"a negative margin overlaps above",
         false,
         c,
         label,
         paTopLeft,
         -5,
         false,
         {100, 42, 140, 55}},
        {"centring a taller caption truncates toward zero",
         false,
         c,
         TSize{40, 26},
         paLeftCenter,
         4,
         false,
         {56, 48, 96, 74}},
        {"centring a wider caption truncates toward zero",
         false,
         c,
         TSize{125, 13},
         paTopCenter,
         4,
         false,
         {98, 33, 223, 46}},
        {"reprint window, first box",
         false,
         {6, 15, 60, 37},
         label,
         paTopLeft,
         0,
         true,
         {6, 2, 60, 15}},
        {"reprint window, second box",
         false,
         {64, 16, 350, 37},
         label,
         paTopLeft,
         0,
         true,
         {64, 3, 350, 16}},
        {"a new button as made", true, c, std::nullopt, paRightTop, 0, true, {220, 50, 243, 71}},
    };
    // Each row makes its own control and caption and frees both at the end, so no placement
    // carries over from one row to the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTracedControl* control = Edit("E", 0, row.control);
        TTracedLabel* label = row.button ? nullptr : Label("L", 1);
        TTracedButton* button = row.button ? Button("B", 2) : nullptr;
        // Held as TControl for the calls common to both kinds.
        TControl* caption = label ? static_cast<TControl*>(label) : button;
        if (label) {
            // Auto size is off so the size from the table holds. A button keeps its defaults
            // (right top, margin 0, adjusting on), which the last row relies on.
            label->SetAutoSize(false);
            label->SetPositionAlign(row.position);
            label->SetMargin(row.margin);
            label->SetPCBAdjustSize(row.adjust);
        }
        // The size is set before binding, since placement happens as the caption binds; with no
        // size given, the caption keeps its size as made.
        if (row.caption) caption->SetBounds(0, 0, row.caption->Width, row.caption->Height);
        // The expected box is read straight after binding, with no event processing in between.
        label ? label->SetControl(control) : button->SetControl(control);
        EXPECT_EQ(caption->BoundsRect(), row.placed);
        // The caption is freed first, while its control still exists.
        TComponent::Free(caption);
        TComponent::Free(control);
    }
}

TEST_F(Placement, ACaptionFollowsTheControlsPlaceVisibilityAndEnabledState) {
    struct Row {
        const char* name;
        std::function<void(TWinControl*)> change;
        TRect placed;  // of a label 40 x 13, right of the control, margin 4, not adjusted
        bool visible;
        bool enabled;
    };
    // Moving E to Left 130 puts the label at 130 + 120 + 4 = 254. With adjusting off, a taller
    // control leaves the label 13 high at Top 50. Hiding or disabling the control carries over to
    // the caption, and undoing it brings the caption back, its box unchanged.
    const Row rows[] = {
        {"moved", [](TWinControl* c) { c->SetLeft(130); }, {254, 50, 294, 63}, true, true},
        {"made taller", [](TWinControl* c) { c->SetHeight(41); }, {224, 50, 264, 63}, true, true},
        {"hidden", [](TWinControl* c) { c->Hide(); }, {224, 50, 264, 63}, false, true},
        {"hidden and shown again",
         [](TWinControl* c) { c->Hide(), c->Show(); },
         {224, 50, 264, 63},
         true,
         true},
        {"disabled", [](TWinControl* c) { c->SetEnabled(false); }, {224, 50, 264, 63}, true, false},
        {"disabled and enabled again",
         [](TWinControl* c) { c->SetEnabled(false), c->SetEnabled(true); },
         {224, 50, 264, 63},
         true,
         true},
    };
    // Both kinds get the same setup. The button needs no position call because right top is its
    // default, while the label's auto size is turned off so that 40 by 13 holds.
    for (const bool button : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(button ? "button " : "label ") + row.name);
            TTracedControl* control = Edit("E", 0);
            TControl* caption = nullptr;
            if (button) {
                TTracedButton* b = Button("B", 2);
                b->SetPCBAdjustSize(false), b->SetMargin(4);
                b->SetBounds(0, 0, 40, 13);
                b->SetControl(control);
                caption = b;
            } else {
                TTracedLabel* l = Label("L", 1);
                l->SetAutoSize(false), l->SetBounds(0, 0, 40, 13);
                l->SetPositionAlign(paRightTop), l->SetPCBAdjustSize(false), l->SetMargin(4);
                l->SetControl(control);
                caption = l;
            }
            // The change comes after binding, so only the caption following its control can
            // produce the expected state.
            row.change(control);
            EXPECT_EQ(caption->BoundsRect(), row.placed);
            EXPECT_EQ(caption->Visible(), row.visible);
            EXPECT_EQ(caption->Enabled(), row.enabled);
            TComponent::Free(caption);
            TComponent::Free(control);
        }
    }
}

// Before binding, margin and position change nothing. Binding with adjusting on gives 224 to 264
// across and E's height, 50 to 71.
TEST_F(Placement, ChangingWhereACaptionStandsMovesItAtOnceAndOnlyWhileBound) {
    TTracedControl* control = Edit("E", 0);
    TTracedLabel* label = Label("L", 1);
    label->SetAutoSize(false), label->SetBounds(0, 0, 40, 13);
    label->SetMargin(4);
    label->SetPositionAlign(paRightTop);
    EXPECT_EQ(label->BoundsRect(), (TRect{0, 0, 40, 13})) << "unbound: nothing to stand beside";
    label->SetControl(control);
    EXPECT_EQ(label->BoundsRect(), (TRect{224, 50, 264, 71}));
    // Turning adjusting off keeps the height of 21 the label was stretched to; it does not return
    // to 13. Margin 10 then moves it to 220 + 10 = 230.
    label->SetPCBAdjustSize(false);
    label->SetMargin(10);
    EXPECT_EQ(label->BoundsRect(), (TRect{230, 50, 270, 71}));
    label->SetPositionAlign(paBottomLeft);
    // Below left: Top = 71 + 10 = 81 and Bottom = 81 + 21 = 102, with Left aligned to E at 100.
    EXPECT_EQ(label->BoundsRect(), (TRect{100, 81, 140, 102}));
    // Unbinding stops the following, so moving E afterwards leaves the label where it was.
    label->SetControl(nullptr);
    control->SetLeft(0);
    EXPECT_EQ(label->BoundsRect(), (TRect{100, 81, 140, 102})) << "unbound, it stays put";
}

// The captions are made on the form, and binding moves them into the panel that holds the control.
TEST_F(Placement, ACaptionTakesTheControlsParentWhenItBinds) {
    TTracedControl* panel = Edit("P", 5, {0, 0, 300, 200});
    // Made directly rather than through Edit, so that its parent is the panel while its owner
    // stays the form.
    auto* control = new TTracedControl(Form.get(), &seen, 0);
    control->SetParent(panel);
    TTracedLabel* label = Label("L", 1);
    TTracedButton* button = Button("B", 2);
    label->SetControl(control);
    button->SetControl(control);
    EXPECT_EQ(label->Parent(), panel);
    EXPECT_EQ(button->Parent(), panel);
}

// Each row builds the panel's children in the order given by made, which sets the starting tab
// list. It then binds B to E and compares the whole list as a string of names.
TEST_F(Placement, TheButtonTakesItsPlaceInTabOrderNextToItsControl) {
    struct Row {
        const char* name;
        std::string made;  // the parent's tab list as made: E, B and X by letter
        TPosAlign position;
        std::function<void(TPCBButton*)> after;  // a change once bound
        std::string order;
    };
    // SetPositionAlign after binding, as in the second row, moves B to the other side of E in the
    // tab list. The margin and size-adjusting rows first put B at tab index 0, then check that the
    // setter leaves it there.
    const Row rows[] = {
        {"right of E, just after it", "EB", paRightTop, {}, "EB"},
        {"moved to the left, just before it", "EB", paRightTop,
         [](TPCBButton* b) { b->SetPositionAlign(paLeftTop); }, "BE"},
        {"right of E, from the front", "BEX", paRightTop, {}, "EXB"},
        {"left of E, from the back", "EXB", paLeftCenter, {}, "BEX"},
        {"below E", "EXB", paBottomCenter, {}, "EBX"},
        {"above E", "XEB", paTopRight, {}, "XBE"},
        {"the margin leaves the order alone", "EB", paRightTop,
         [](TPCBButton* b) { b->SetTabOrder(0), b->SetMargin(7); }, "BE"},
        {"adjusting the size leaves the order alone", "EB", paRightTop,
         [](TPCBButton* b) { b->SetTabOrder(0), b->SetPCBAdjustSize(false); }, "BE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTracedControl* panel = Edit("P", 5, {0, 0, 300, 200});
        TWinControl* e = nullptr;
        TTracedButton* b = nullptr;
        // X is a plain control that is never bound; it shows where B lands relative to the other
        // siblings.
        for (const char letter : row.made) {
            if (letter == 'B') {
                b = new TTracedButton(Form.get(), &seen, 2);
                b->SetParent(panel);
                b->SetName("B");
                continue;
            }
            auto* control = new TTracedControl(Form.get(), &seen, 0);
            control->SetParent(panel);
            control->SetName(QString(QChar(letter)));
            if (letter == 'E') e = control;
        }
        // The position is set before binding, so binding decides the tab slot from it.
        b->SetPositionAlign(row.position);
        b->SetControl(e);
        if (row.after) row.after(b);
        std::string order;
        // Reads the panel's tab list in order, so one string holds the whole order.
        for (TWinControl* control : panel->TabList()) order += control->Name().toStdString();
        EXPECT_EQ(order, row.order);
        TComponent::Free(panel);
    }
}

}  // namespace
