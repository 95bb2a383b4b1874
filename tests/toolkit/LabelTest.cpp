// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "Edit.h"
#include "Label.h"
#include "Pixels.h"
#include "ShadowLabel.h"
#include "TestControls.h"

namespace {

// A pixel fully in `ink` whose neighbour one `step` away is untouched: whatever is drawn one
// step off from the ink shows there unmixed.
std::optional<QPoint> InkEdge(const QImage& image, QRgb ink, QRgb background, QPoint step) {
    // Scans row by row, left to right, and returns the first match; with step {1, 1} the neighbour
    // checked is the pixel one down and one right, and no match gives nullopt.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint next = QPoint(x, y) + step;
            // The contains check keeps `next` inside the image, so pixel() is never asked for a
            // point past the border.
            if (image.pixel(x, y) == ink && image.rect().contains(next) &&
                image.pixel(next) == background)
                return QPoint(x, y);
        }
    return std::nullopt;
}

// Labels on a lime form; they paint in red on navy unless a case says otherwise.
class Label : public FormFixture {
protected:
    Label() {
        // A lime form lets a test tell the form's own background apart from a label's navy fill.
        Form->SetColor(clLime);
        Form->Show();
    }
    // Made as a window's layout makes it: the size follows the text once everything is set.
    template <class T = TLabel>
    T* Make(const QString& caption, const TRect& bounds,
            const std::function<void(T*)>& setup = {}) {
        auto* label = new T(Form.get());
        // Everything set between BeginLoading and Loaded is applied as one load, and the caption
        // comes last, so AutoSize measures it with the setup's word wrap, width and accelerator
        // setting already in place.
        label->BeginLoading();
        label->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        label->SetParent(Form.get());
        label->SetColor(clNavy);
        label->Font().SetColor(clRed);
        if (setup) setup(label);
        label->SetCaption(caption);
        label->Loaded();
        return label;
    }
    // A label of a fixed size, large enough that nothing it draws is clipped.
    template <class T = TLabel>
    T* MakeFixed(const QString& caption, const std::function<void(T*)>& setup = {},
                 QPoint at = {10, 10}) {
        // TRect holds left, top, right and bottom, so the default `at` {10, 10} gives a 110 by 40
        // box at (10, 10).
        return Make<T>(caption, {at.x(), at.y(), at.x() + 110, at.y() + 40}, [&](T* label) {
            // AutoSize is turned off before `setup` runs, so a setup can still turn it on.
            label->SetAutoSize(false);
            if (setup) setup(label);
        });
    }
    // The form's pixels under the control, as it paints now.
    QImage Shot(const TControl* control) const {
        // The grab is taken from the form's view over the control's bounds, so anything a
        // transparent label leaves unpainted shows the form's lime.
        return Form->View()->grab(control->BoundsRect().ToQRect()).toImage();
    }
    static int Advance(const TControl* control, const QString& text) {
        return QFontMetrics(control->Font().ToQFont()).horizontalAdvance(text);
    }
    static int LineHeight(const TControl* control) {
        return QFontMetrics(control->Font().ToQFont()).height();
    }
};

TEST_F(Label, AutoSizeFitsTheLabelToItsShownText) {
    using Setup = std::function<void(TCustomLabel*)>;
    struct Row {
        const char* name;
        bool shadow;
        QString caption;
        Setup setup;
        QString widest;  // the widest line as it shows
        int lines;
    };
    const Setup wrap = [this](TCustomLabel* label) {
        label->SetWordWrap(true);
        // The three extra pixels let "Шаг Шаг" fit on one line, while a third word forces a break.
        label->SetWidth(Advance(label, "Шаг Шаг") + 3);  // two words to a line
    };
    const Setup plainAmpersands = [](TCustomLabel* label) { label->SetShowAccelChar(false); };
    // `widest` is the text whose advance should equal the width: an empty caption or a lone mark
    // is expected to be as wide as one space.
    const Row rows[] = {
        {"one line", false, "Шаг 1.", {}, "Шаг 1.", 1},
        {"word-wrapped within its width", false, "Шаг Шаг Шаг", wrap, "Шаг Шаг", 2},
        {"an accelerator mark takes no room", false, "&Шаг", {}, "Шаг", 1},
        {"ShowAccelChar off shows the mark", false, "&Шаг", plainAmpersands, "&Шаг", 1},
        {"an empty text is one line high", false, "", {}, " ", 1},
        {"a lone mark is one line high", false, "&", {}, " ", 1},
        {"a lone mark shown literally", false, "&", plainAmpersands, "&", 1},
        {"a shadow label makes room for its shadow", true, "Шаг 1.", {}, "Шаг 1.", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TRect start{100, 10, 300, 27};
        // A shadow row is made without its setup; the only shadow row has none.
        TCustomLabel* label = row.shadow
                                  ? static_cast<TCustomLabel*>(Make<TRxLabel>(row.caption, start))
                                  : Make<TLabel>(row.caption, start, row.setup);
        // The shadow adds one pixel to each side's extent; if "Шаг 1." advances 40 and a line is
        // 17 high, the expected bounds are {100, 10, 141, 28}.
        const int shadow = row.shadow ? 1 : 0;
        EXPECT_EQ(label->BoundsRect(), (TRect{100, 10, 100 + Advance(label, row.widest) + shadow,
                                              10 + row.lines * LineHeight(label) + shadow}));
    }
}

TEST_F(Label, AnAutoSizedLabelKeepsTheEdgeItIsAlignedTo) {
    struct Row {
        const char* name;
        TAlignment alignment;
        int (*edge)(const TControl*);
        int at;
    };
    const Row rows[] = {
        {"left-aligned keeps its left edge", taLeftJustify,
         [](const TControl* c) { return c->Left(); }, 100},
        {"right-aligned keeps its right edge", taRightJustify,
         [](const TControl* c) { return c->BoundsRect().Right; }, 300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TLabel* label = Make<TLabel>("Шаг", {100, 10, 300, 27},
                                     [&](TLabel* l) { l->SetAlignment(row.alignment); });
        // The captions shrink, grow and shrink again, so the kept edge is checked after both kinds
        // of change.
        for (const QString caption : {"Шаг", "Шаг Шаг Шаг", "1"}) {
            SCOPED_TRACE(caption.toStdString());
            label->SetCaption(caption);
            EXPECT_EQ(label->Width(), Advance(label, caption));
            EXPECT_EQ(row.edge(label), row.at);
        }
    }
}

TEST_F(Label, ShowAccelCharOffDrawsEveryAmpersandAsItIs) {
    struct Row {
        const char* name;
        QString plain;   // drawn with ShowAccelChar off
        QString marked;  // drawn with it on, to the same effect
    };
    const Row rows[] = {
        {"between letters", "A&B", "A&&B"},
        {"alone", "&", "&&"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TLabel* plain = MakeFixed<TLabel>(row.plain, [](TLabel* l) { l->SetShowAccelChar(false); });
        TLabel* marked = MakeFixed<TLabel>(row.marked, {}, {10, 60});
        // Both labels are 110 by 40, so their shots can be compared pixel for pixel even though
        // they sit at different places on the form.
        EXPECT_EQ(Shot(plain), Shot(marked));
        marked->SetCaption(row.plain);
        // Setting the plain caption on the marked label shows that the two modes really draw the
        // same text differently.
        EXPECT_NE(Shot(plain), Shot(marked)) << "with marks shown the text must look different";
        TComponent::Free(plain);
        TComponent::Free(marked);
    }
}

TEST_F(Label, ADisabledLabelIsEmbossedAndAnEnabledOneIsInItsFontColour) {
    TLabel* label = MakeFixed<TLabel>("Шаг 1.");
    const QRgb back = Rgb(clNavy), ink = Rgb(clRed);
    const QImage enabled = Shot(label);
    const QRect textBox = InkBox(enabled, back);
    ASSERT_FALSE(textBox.isEmpty());
    // The chosen ink pixel has an untouched neighbour down and right, so the highlight copy drawn
    // one pixel down and right lands there unmixed with the shadow copy.
    const std::optional<QPoint> edge = InkEdge(enabled, ink, back, {1, 1});
    ASSERT_TRUE(edge);

    label->SetEnabled(false);
    const QImage disabled = Shot(label);
    EXPECT_EQ(disabled.pixel(*edge), Rgb(clBtnShadow)) << "the text in place, in the shadow colour";
    EXPECT_EQ(disabled.pixel(*edge + QPoint(1, 1)), Rgb(clBtnHighlight))
        << "and beneath it the same text one pixel down and right in the highlight colour";
    // The two copies together cover the enabled text's box grown by one pixel to the right and one
    // pixel down.
    EXPECT_EQ(InkBox(disabled, back), textBox.adjusted(0, 0, 1, 1));

    label->SetEnabled(true);
    // Enabling again must give back exactly the first image.
    EXPECT_EQ(Shot(label), enabled);
}

TEST_F(Label, AnOpaqueLabelFillsWithItsColourAndATransparentOneLeavesTheBackground) {
    struct Row {
        const char* name;
        bool transparent;
        TColor seen;
    };
    const Row rows[] = {
        {"opaque", false, clNavy},
        {"transparent", true, clLime},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TLabel* label =
            MakeFixed<TLabel>("Шаг", [&](TLabel* l) { l->SetTransparent(row.transparent); });
        const QImage image = Shot(label);
        // The bottom-right pixel of a 110 by 40 box is taken to be clear of the text, so it shows
        // only the fill or the form.
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), Rgb(row.seen));
        // A non-empty ink box against the seen colour means something other than that colour was
        // drawn.
        EXPECT_FALSE(InkBox(image, Rgb(row.seen)).isEmpty()) << "the text is drawn either way";
        TComponent::Free(label);
    }
}

TEST_F(Label, LayoutMovesTheTextDownInATallLabel) {
    struct Row {
        const char* name;
        TTextLayout layout;
        int (*shift)(int room);  // from the top, given the room below one line
    };
    const Row rows[] = {
        {"top", tlTop, [](int) { return 0; }},
        {"centre", tlCenter, [](int room) { return room / 2; }},
        {"bottom", tlBottom, [](int room) { return room; }},
    };
    // The reference label uses the default layout, and its text top is the baseline every row's
    // shift is measured from.
    const int top = InkBox(Shot(MakeFixed<TLabel>("Шаг")), Rgb(clNavy)).top();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TLabel* label =
            MakeFixed<TLabel>("Шаг", [&](TLabel* l) { l->SetLayout(row.layout); }, {10, 60});
        // With the fixed 40-pixel height and a 17-pixel line, room is 23: centre expects the text
        // 11 pixels lower and bottom expects it 23 pixels lower.
        const int room = label->Height() - LineHeight(label);
        EXPECT_EQ(InkBox(Shot(label), Rgb(clNavy)).top(), top + row.shift(room));
    }
}

TEST_F(Label, AClickIsRaisedOnlyForALeftButtonReleasedInsideAnEnabledLabel) {
    struct Row {
        const char* name;
        Qt::MouseButton button;
        QPoint release;
        bool enabled;
        int clicks;
    };
    const Row rows[] = {
        {"released inside", Qt::LeftButton, {20, 10}, true, 1},
        {"released outside", Qt::LeftButton, {200, 10}, true, 0},
        {"right button", Qt::RightButton, {20, 10}, true, 0},
        {"disabled", Qt::LeftButton, {20, 10}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TLabel* label = MakeFixed<TLabel>("Шаг");
        label->SetEnabled(row.enabled);
        int clicks = 0;
        label->OnClick = [&](TComponent* sender) {
            EXPECT_EQ(sender, label);
            ++clicks;
        };
        // The press at (10, 10) is always inside the label; a release at (200, 10) is past its
        // 110-pixel width.
        QTest::mousePress(label->View(), row.button, {}, {10, 10});
        QTest::mouseRelease(label->View(), row.button, {}, row.release);
        EXPECT_EQ(clicks, row.clicks);
    }
}

// Watches a control of its own besides its FocusControl, as a label bound to a control does.
class TWatchingLabel : public TLabel {
public:
    using TLabel::TLabel;
    void Watch(TComponent* component) {
        FWatched = component;
        // Registering through FreeNotification is what lets Notification below hear opRemove when
        // the watched component is freed.
        FreeNotification(component);
    }
    TComponent* Watched() const { return FWatched; }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        // The base call comes first, so TLabel keeps its own handling of removals, such as
        // emptying FocusControl.
        TLabel::Notification(component, operation);
        if (operation == opRemove && component == FWatched) FWatched = nullptr;
    }

private:
    TComponent* FWatched = nullptr;
};

TEST_F(Label, FocusControlIsEmptiedWhenThatControlIsDestroyed) {
    TLabel* label = MakeFixed<TLabel>("&Шаг");
    auto* first = Add<TEdit>();
    auto* second = Add<TEdit>();
    label->SetFocusControl(first);
    label->SetFocusControl(second);
    // The label has already moved on to `second`, so freeing `first` must leave FocusControl
    // alone.
    TComponent::Free(first);  // no longer the label's concern
    EXPECT_EQ(label->FocusControl(), second);
    TComponent::Free(second);
    EXPECT_EQ(label->FocusControl(), nullptr);

    auto* third = Add<TEdit>();
    label->SetFocusControl(third);
    // Here the label is freed before the control it is bound to, so freeing `third` must not reach
    // back into it.
    TComponent::Free(label);
    TComponent::Free(third);  // must not notify the label that went first
}

// Hands the control it watches to a label the moment it hears that the control is going.
class THandOver : public TComponent {
public:
    THandOver(TComponent* owner, TCustomLabel* label) : TComponent(owner), FLabel(label) {}

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // The label's own removal is skipped; any other removed component is cast to TWinControl
        // and handed over as the label's FocusControl while it is still being destroyed.
        if (operation == opRemove && component != FLabel)
            FLabel->SetFocusControl(static_cast<TWinControl*>(component));
    }

private:
    TCustomLabel* FLabel;
};

TEST_F(Label, AControlThatIsGoingIsNotTakenAsFocusControl) {
    TLabel* label = MakeFixed<TLabel>("&Шаг");
    auto* edit = Add<TEdit>();
    auto* handOver = new THandOver(Form.get(), label);
    // When the edit is freed, handOver hears opRemove and binds the label to the dying edit; the
    // test expects the label to refuse it and keep nullptr.
    handOver->FreeNotification(edit);
    TComponent::Free(edit);
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST_F(Label, MovingFocusControlAwayKeepsTheNotificationsADerivedLabelAskedFor) {
    auto* label = new TWatchingLabel(Form.get());
    auto* bound = Add<TEdit>();
    label->Watch(bound);
    // Binding and then moving FocusControl away must not cancel the free notification that Watch
    // asked for on the same edit.
    label->SetFocusControl(bound);
    label->SetFocusControl(Add<TEdit>());
    TComponent::Free(bound);
    // Watched only becomes nullptr if the label was still told that `bound` was removed.
    EXPECT_EQ(label->Watched(), nullptr);
}

TEST_F(Label, TheShadowLiesOnePixelFromTheTextInItsDirection) {
    struct Row {
        const char* name;
        std::optional<TShadowPosition> position;  // none: the default
        QPoint step;                              // from the text to its shadow
        QPoint textAt;                            // where the text starts, clear of its shadow
    };
    // textAt moves the text away from its shadow so both fit: with the default up-and-left shadow
    // the text starts at (1, 1) and its shadow at (0, 0).
    const Row rows[] = {
        {"up and left by default", std::nullopt, {-1, -1}, {1, 1}},
        {"down and right", spRightBottom, {1, 1}, {0, 0}},
        {"down and left", spLeftBottom, {-1, 1}, {1, 0}},
        {"up and right", spRightTop, {1, -1}, {0, 1}},
    };
    const QRgb back = Rgb(clNavy), ink = Rgb(clRed), shade = Rgb(clYellow);
    const QImage plain = Shot(MakeFixed<TLabel>("Шаг 1."));
    const QRect textBox = InkBox(plain, back);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TRxLabel* label = MakeFixed<TRxLabel>("Шаг 1.",
                                              [&](TRxLabel* l) {
                                                  l->SetShadowColor(clYellow);
                                                  if (row.position) l->SetShadowPos(*row.position);
                                              },
                                              {10, 60});
        // The edge is looked for in the plain label, whose neighbour in the step direction is
        // untouched, so in the shadow label that neighbour should carry the yellow shadow.
        const std::optional<QPoint> edge = InkEdge(plain, ink, back, row.step);
        ASSERT_TRUE(edge);
        const QImage image = Shot(label);
        const QPoint text = *edge + row.textAt;
        EXPECT_EQ(image.pixel(text), ink);
        EXPECT_EQ(image.pixel(text + row.step), shade);
        EXPECT_EQ(InkBox(image, back),
                  textBox.translated(row.textAt) | textBox.translated(row.textAt + row.step));
    }
}

TEST_F(Label, ARunOfSpacesInAWrappedSentenceIsFoundWhereItIsPainted) {
    const QString gap1(13, u' '), gap2(10, u' ');
    const QString sentence = "Шаг" + gap1 + "Шаг Шаг Шаг" + gap2 + "Шаг";
    struct Row {
        const char* name;
        std::function<void(TRxLabel*)> setup;
    };
    const Row rows[] = {
        {"shadow up and left", {}},
        {"shadow down and right", [](TRxLabel* l) { l->SetShadowPos(spRightBottom); }},
        {"centred", [](TRxLabel* l) { l->SetAlignment(taCenter); }},
        {"laid out at the bottom", [](TRxLabel* l) { l->SetLayout(tlBottom); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The bounds start zero pixels wide and 60 high; the setup gives the width once the bold
        // font is set, since Advance measures with the label's font.
        TRxLabel* label = Make<TRxLabel>(sentence, {10, 60, 10, 120}, [&](TRxLabel* l) {
            l->SetAutoSize(false);
            l->SetWordWrap(true);
            l->Font().SetStyle({fsBold});
            l->SetShadowColor(clWhite);
            // "Шаг", the first gap and two words fill the first line; the second gap is inside
            // the second line.
            l->SetWidth(Advance(l, "Шаг" + gap1 + "Шаг Шаг") + 3);
            if (row.setup) row.setup(l);
        });
        const QImage image = Shot(label);
        const QRgb back = Rgb(clNavy);
        // The first run starts after "Шаг" (index 3) and spans gap1's 13 spaces; the second starts
        // at 3 + 13 + 11, after "Шаг", gap1 and "Шаг Шаг Шаг", and spans gap2's 10.
        for (const auto& [first, length] : {std::pair{3, 13}, std::pair{3 + 13 + 11, 10}}) {
            SCOPED_TRACE(first);
            const TRect run = label->TextRunRect(first, length);
            ASSERT_EQ(run.Height(), LineHeight(label));
            // inkIn copies the full-height column strip from `left` up to `right` and looks for
            // ink only between the run's top and bottom, so text on other lines does not count.
            auto inkIn = [&](int left, int right) {
                return !InkBox(image.copy(left, 0, right - left, image.height()), back,
                               {run.Top, run.Bottom})
                            .isEmpty();
            };
            // The strip is inset by one pixel on each side, so glyphs touching the run's edges do
            // not count as ink inside it.
            EXPECT_FALSE(inkIn(run.Left + 1, run.Right - 1)) << "the spaces show nothing";
            EXPECT_TRUE(inkIn(run.Left - 3, run.Left)) << "the word before ends at the run";
            EXPECT_TRUE(inkIn(run.Right, run.Right + 3)) << "the word after starts at its end";
        }
    }
}

}  // namespace
