// SPDX-License-Identifier: GPL-3.0-or-later
// The controls as a screen reader reads them through Qt's accessibility: each kind its role and
// name, a sentence with a number drawn over its gap read whole, and a label naming its control.
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <string>

#include "Accessible.h"
#include "Bevel.h"
#include "BitBtn.h"
#include "ComboEdit.h"
#include "Image.h"
#include "Label.h"
#include "RadioGroup.h"
#include "ScreenReader.h"
#include "TestControls.h"

namespace {

// One row of the table below: `name` also names the instantiated test, `make` places the control
// and returns the widget to read, or null to read the form's own view, and `role` and `spoken` are
// what that widget's accessible interface must report.
struct Kind {
    const char* name;
    // Makes the control on the form and returns the widget read.
    std::function<QWidget*(TForm& form)> make;
    QAccessible::Role role;
    const char* spoken;
};

// Makes gtest print a failing row as its name rather than as the bytes of the struct.
void PrintTo(const Kind& row, std::ostream* out) { *out << row.name; }

// Creates a T owned by the form, puts it on the form and sets its caption, even when that caption
// is the empty default.
template <class T>
T* Place(TForm& form, const QString& caption = {}) {
    auto* control = new T(&form);
    control->SetParent(&form);
    control->SetCaption(caption);
    return control;
}

class ControlKind : public FormFixture, public testing::WithParamInterface<Kind> {};

TEST_P(ControlKind, ReadsAsWhatItIs) {
    const Kind& row = GetParam();
    Form->SetCaption(QStringLiteral("Form"));
    // The form is shown after `make`, so the form's own row, which places nothing, also reads a
    // shown form; every other row has shown the form before placing its control on it.
    QWidget* view = row.make(*Form);
    Form->Show();
    if (!view) view = Form->View();
    ASSERT_TRUE(view);
    QAccessibleInterface* iface = AccessibleOf(view);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), row.role);
    // The name is compared in full, so an empty `spoken` demands an empty name.
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(row.spoken));
}

INSTANTIATE_TEST_SUITE_P(
    Toolkit, ControlKind,
    testing::Values(Kind{"FormIsAWindowNamedByItsCaption", [](TForm&) { return nullptr; },
                         QAccessible::Window, "Form"},
                    Kind{"LabelWithoutItsAcceleratorMark",
                         [](TForm& f) {
                             f.Show();
                             // The single & marks the accelerator and is not spoken; the doubled
                             // && stands for one literal &.
                             return Place<TLabel>(f, QStringLiteral("&Pages && sheets"))->View();
                         },
                         QAccessible::StaticText, "Pages & sheets"},
                    Kind{"BevelIsASeparator",
                         [](TForm& f) {
                             f.Show();
                             return Place<TBevel>(f)->View();
                         },
                         QAccessible::Separator, ""},
                    Kind{"ImageIsAGraphicWithTheNameItIsGiven",
                         [](TForm& f) {
                             f.Show();
                             auto* image = Place<TImage>(f);
                             image->SetAccessibleName(QStringLiteral("Logo"));
                             return image->View();
                         },
                         QAccessible::Graphic, "Logo"},
                    Kind{"RadioGroupIsAGroupingNamedByItsCaption",
                         [](TForm& f) {
                             f.Show();
                             return Place<TRadioGroup>(f, QStringLiteral("Pages per side"))->View();
                         },
                         QAccessible::Grouping, "Pages per side"},
                    Kind{"ButtonNamedByItsCaption",
                         [](TForm& f) {
                             f.Show();
                             return Place<TButton>(f, QStringLiteral("&Close"))->View();
                         },
                         QAccessible::PushButton, "Close"},
                    Kind{"GlyphButtonNamedByItsPurpose",
                         [](TForm& f) {
                             f.Show();
                             // A lone & shows no text, so the name is given outright and is the
                             // one the row expects.
                             auto* button = Place<TBitBtn>(f, QStringLiteral("&"));
                             button->SetAccessibleName(QStringLiteral("Reprint a sheet"));
                             return button->View();
                         },
                         QAccessible::PushButton, "Reprint a sheet"},
                    Kind{"EditWithoutALabelHasNoNameFromItsText",
                         [](TForm& f) {
                             f.Show();
                             // The edit's text is its content, not its name, so with no label
                             // naming it the name is empty.
                             return Place<TEdit>(f, QStringLiteral("20,1,18"))->View();
                         },
                         QAccessible::EditableText, ""},
                    Kind{"ComboEditButtonNamedByItsHint",
                         [](TForm& f) -> QWidget* {
                             f.Show();
                             auto* edit = Place<TComboEdit>(f);
                             edit->SetButtonHint(QStringLiteral("Copy"));
                             // The widget read is the first tool button inside the combo edit's
                             // view, not the edit itself; its name is expected to be the button's
                             // hint.
                             return edit->View()->findChild<QToolButton*>();
                         },
                         QAccessible::PushButton, "Copy"}),
    [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// A sentence with runs of blanks, and numbers drawn over them.
class Sentence : public FormFixture {
protected:
    Sentence() {
        sentence = Make(QStringLiteral("Add        blank pages to get        pages"), 10, 10, 400);
        const QString text = sentence->Caption();
        const int gap1 = int(text.indexOf(QStringLiteral("  ")));
        // Worked through: "Add" is at 0 to 2 and the first run of eight blanks at 3 to 10, so gap1
        // is 3; the search starts at gap1 + 8 = 11, past that run, and single blanks between words
        // never match two blanks, so gap2 is 29, where the blanks after "get" begin.
        const int gap2 = int(text.indexOf(QStringLiteral("  "), gap1 + 8));
        first = Over(gap1, 8);
        second = Over(gap2, 8);
        Form->Show();
    }
    // Every label made here is 17 pixels high with AutoSize off; its properties are set between
    // BeginLoading and Loaded.
    TLabel* Make(const QString& caption, int left, int top, int width) {
        auto* label = new TLabel(Form.get());
        label->BeginLoading();
        label->SetBounds(left, top, width, 17);
        label->SetParent(Form.get());
        label->SetAutoSize(false);
        label->SetCaption(caption);
        label->Loaded();
        return label;
    }
    // A number label over the characters [first, first + length) of the sentence.
    TLabel* Over(int first, int length) {
        // The run's rectangle is relative to the sentence, so the sentence's Left and Top are
        // added to place the number label in form coordinates, over the run and as wide as it; it
        // starts out showing 0.
        const TRect run = sentence->TextRunRect(first, length);
        return Make(QStringLiteral("0"), sentence->Left() + run.Left, sentence->Top() + run.Top,
                    run.Width());
    }

    TLabel* sentence = nullptr;
    TLabel* first = nullptr;
    TLabel* second = nullptr;
};

TEST_F(Sentence, ReadsWithItsNumbersInTheGaps) {
    first->SetCaption(QStringLiteral("3"));
    second->SetCaption(QStringLiteral("20"));
    // The sentence is read with each gap replaced by the caption over it, while the number label
    // itself reads only its own caption.
    EXPECT_EQ(AccessibleName(sentence->View()), "Add 3 blank pages to get 20 pages");
    EXPECT_EQ(AccessibleName(first->View()), "3");
}

TEST_F(Sentence, AGapWithNothingOverItReadsAsOneBlank) {
    // With the second number hidden, its gap reads as the single blank between "get" and "pages".
    second->Hide();
    first->SetCaption(QStringLiteral("3"));
    EXPECT_EQ(AccessibleName(sentence->View()), "Add 3 blank pages to get pages");
}

// A label names its focus control both ways: the label-for and the labelled-by relation.
class LabelFor : public FormFixture {
protected:
    // The label is made first, so that its view is made before the edit's.
    LabelFor() : label(Add<TLabel>()), edit(Add<TEdit>()) {
        // The accelerator mark is dropped, so the edit is expected to be named "Count".
        label->SetCaption(QStringLiteral("&Count"));
    }
    // Checks both directions: the label's Labelled relation lists exactly the control's view, and
    // the control's Label relation lists exactly the label's view.
    void ExpectNamed(const TControl* control) const {
        EXPECT_EQ(Related(label->View(), QAccessible::Labelled),
                  std::vector<QObject*>{control->View()});
        EXPECT_EQ(Related(control->View(), QAccessible::Label),
                  std::vector<QObject*>{label->View()});
    }

    TLabel* label;
    TEdit* edit;
};

TEST_F(LabelFor, TheLabelNamesItsControlMadeAfterIt) {
    label->SetFocusControl(edit);
    Form->Show();
    ExpectNamed(edit);
    EXPECT_EQ(AccessibleName(edit->View()), "Count");
}

TEST_F(LabelFor, AControlGivenToAShownLabelIsNamedAtOnce) {
    Form->Show();
    EXPECT_EQ(AccessibleName(edit->View()), "");
    label->SetFocusControl(edit);
    ExpectNamed(edit);
    EXPECT_EQ(AccessibleName(edit->View()), "Count");
}

TEST_F(LabelFor, TheControlsNameFollowsTheLabelsCaption) {
    label->SetFocusControl(edit);
    Form->Show();
    label->SetCaption(QStringLiteral("Pages"));
    EXPECT_EQ(AccessibleName(edit->View()), "Pages");
}

TEST_F(LabelFor, AControlLetGoOfIsNamedNoMore) {
    label->SetFocusControl(edit);
    Form->Show();
    // Letting go must remove both relations and the name, not only the label's side.
    label->SetFocusControl(nullptr);
    EXPECT_TRUE(Related(label->View(), QAccessible::Labelled).empty());
    EXPECT_TRUE(Related(edit->View(), QAccessible::Label).empty());
    EXPECT_EQ(AccessibleName(edit->View()), "");
}

TEST_F(LabelFor, AFreedControlLeavesTheLabelNamingNothing) {
    label->SetFocusControl(edit);
    Form->Show();
    // Right after the free, the label's FocusControl must read null and no Labelled relation may
    // remain.
    TComponent::Free(edit);
    EXPECT_EQ(label->FocusControl(), nullptr);
    EXPECT_TRUE(Related(label->View(), QAccessible::Labelled).empty());
}

TEST_F(LabelFor, AViewMadeAgainIsNamedAgain) {
    label->SetFocusControl(edit);
    Form->Show();
    // Taken off the form and put back; the test then requires a view and both relations on it.
    edit->SetParent(nullptr);
    edit->SetParent(Form.get());
    ASSERT_TRUE(edit->View());
    ExpectNamed(edit);
}

// The layer's views, and no other widget, are answered for by their controls.
TEST_F(FormFixture, OnlyTheLayersViewsHaveAControl) {
    auto* label = Add<TLabel>();
    Form->Show();
    // ControlOfView maps a view back to its control; a plain QLineEdit and a null pointer map to
    // nothing.
    EXPECT_EQ(ControlOfView(label->View()), label);
    EXPECT_EQ(ControlOfView(Form->View()), Form.get());
    QLineEdit stranger;
    EXPECT_EQ(ControlOfView(&stranger), nullptr);
    EXPECT_EQ(ControlOfView(nullptr), nullptr);
}

}  // namespace
