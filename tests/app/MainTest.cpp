// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "MainFixture.h"
#include "Tapi.h"

namespace {

// At start every number label shows 0, both lists and the count are empty, item 0 is selected and
// the count field has the focus.
TEST_F(MainWindow, StartsWithNothingComputedAndTheFocusInTheCount) {
    for (const TControl* number :
         {form->RxLabel3, form->RxLabel10, form->RxLabel11, form->RxLabel13})
        EXPECT_EQ(number->Caption(), "0") << number->Name().toStdString();
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_EQ(form->Edit2->Text(), "");
    EXPECT_EQ(form->RxCalcEdit1->Text(), "");
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_TRUE(form->RxCalcEdit1->Focused());
    EXPECT_EQ(form->Caption(), QString::fromUtf8("Moravel. Распечатка книжки на Laser Jet"));
}

// One row of the recompute table. blank is padded minus typed, and sheets is padded divided by
// four times the pages per side: 17 at item 1 (4 per side) pads to 24, with 7 blank and 3 sheets.
struct Plan {
    const char* name;
    int pagesPerSide;  // item index
    const char* typed;
    const char* blank;
    const char* padded;
    const char* sheets;
    const char* first;  // empty: only the lengths below are checked
    const char* second;
    int firstLength;
    int secondLength;
};

// Lets gtest print a Plan by its name instead of its bytes.
void PrintTo(const Plan& plan, std::ostream* out) { *out << plan.name; }

class Recompute : public MainWindow, public testing::WithParamInterface<Plan> {};

TEST_P(Recompute, TypingACountShowsTheWholePlanAtOnce) {
    const Plan& plan = GetParam();
    // Item 0 is selected at start and choosing it again does nothing, so it is not chosen.
    if (plan.pagesPerSide != 0) ChoosePagesPerSide(plan.pagesPerSide);
    TypeCount(QString::fromLatin1(plan.typed));
    EXPECT_EQ(Caption(form->RxLabel3), plan.blank);
    EXPECT_EQ(Caption(form->RxLabel10), plan.padded);
    EXPECT_EQ(Caption(form->RxLabel11), plan.sheets);
    // RxLabel11 and RxLabel13 both show the number of sheets.
    EXPECT_EQ(Caption(form->RxLabel13), plan.sheets);
    // An empty first switches to checking only the lengths, for the 999-page rows whose lists are
    // too long to write out.
    if (*plan.first) {
        EXPECT_EQ(form->Edit1->Text(), plan.first);
        EXPECT_EQ(form->Edit2->Text(), plan.second);
    } else {
        EXPECT_EQ(form->Edit1->Text().size(), plan.firstLength);
        EXPECT_EQ(form->Edit2->Text().size(), plan.secondLength);
    }
}

// Items 0, 1 and 2 put 2, 4 and 8 pages on a side, so a sheet holds 4, 8 or 16 pages. That makes
// 999 pad to 1000, 1000 and 1008, giving 250, 125 and 63 sheets.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, Recompute,
    testing::Values(Plan{"Eight2PerSide", 0, "8", "0", "8", "2", "8,1,6,3", "4,5,2,7", 0, 0},
                    Plan{"Seventeen4PerSide", 1, "17", "7", "24", "3",
                         "24,1,18,7,22,3,16,9,20,5,14,11", "6,19,12,13,4,21,10,15,2,23,8,17", 0, 0},
                    Plan{"Sixteen4PerSideFillsWholeSheets", 1, "16", "0", "16", "2",
                         "16,1,12,5,14,3,10,7", "4,13,8,9,2,15,6,11", 0, 0},
                    Plan{"Nine8PerSide", 2, "9", "7", "16", "1", "16,1,14,3,12,5,10,7",
                         "4,13,2,15,8,9,6,11", 0, 0},
                    Plan{"Largest2PerSide", 0, "999", "1", "1000", "250", "", "", 1945, 1946},
                    Plan{"Largest4PerSide", 1, "999", "1", "1000", "125", "", "", 1945, 1946},
                    Plan{"Largest8PerSide", 2, "999", "9", "1008", "63", "", "", 1965, 1966}),
    [](const testing::TestParamInfo<Plan>& info) { return std::string(info.param.name); });

// Backspace on the 5 empties the field, which counts as 0 pages, so every item plans one sheet of
// blanks: 4, 8 or 16 pages. Item 0 comes last, so that it is a change from item 2 and not a
// reselection.
TEST_F(MainWindow, AnEmptyCountPlansOneSheetInEveryMode) {
    struct Row {
        int item;
        const char* blank;
        const char* first;
        const char* second;
    };
    const Row rows[] = {{1, "8", "8,1,6,3", "2,7,4,5"},
                        {2, "16", "16,1,14,3,12,5,10,7", "4,13,2,15,8,9,6,11"},
                        {0, "4", "4,1", "2,3"}};
    TypeCount(QStringLiteral("5"));
    QTest::keyClick(CountEdit(), Qt::Key_Backspace);  // deleting the last digit reads as 0
    EXPECT_EQ(Caption(form->RxLabel3), "4");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        ChoosePagesPerSide(row.item);
        EXPECT_EQ(Caption(form->RxLabel3), row.blank);
        EXPECT_EQ(Caption(form->RxLabel10), row.blank);
        EXPECT_EQ(Caption(form->RxLabel11), "1");
        EXPECT_EQ(form->Edit1->Text(), row.first);
        EXPECT_EQ(form->Edit2->Text(), row.second);
    }
}

// Choosing the selected item 0 again does not recompute, so the hand-typed list survives. Item 2
// then recounts 17 up to 32, the next multiple of 16.
TEST_F(MainWindow, ChoosingTheSelectedItemAgainChangesNothing) {
    TypeCount(QStringLiteral("17"));
    form->Edit1->SetText(QStringLiteral("typed by hand"));
    ChoosePagesPerSide(0);
    EXPECT_EQ(form->Edit1->Text(), "typed by hand");
    ChoosePagesPerSide(2);
    EXPECT_EQ(Caption(form->RxLabel10), "32") << "recounted with the newly chosen item";
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
}

// With the count focused, each list's copy button copies the whole list and moves the focus into
// that list.
TEST_F(MainWindow, TheCopyButtonOfAnUnfocusedListCopiesTheWholeList) {
    TypeCount(QStringLiteral("8"));
    for (TComboEdit* edit : {form->Edit1, form->Edit2}) {
        SCOPED_TRACE(edit->Name().toStdString());
        form->RxCalcEdit1->SetFocus();
        MarkClipboard();
        QTest::mouseClick(CopyButton(edit), Qt::LeftButton);
        EXPECT_EQ(Clipboard(), edit->Text());
        EXPECT_TRUE(edit->Focused());
    }
}

// In 8,1,6,3 the character at index 2, one long, is 1.
TEST_F(MainWindow, TheCopyButtonOfAFocusedListCopiesOnlyTheSelection) {
    TypeCount(QStringLiteral("8"));
    form->Edit1->SetFocus();
    form->Edit1->SetSelStart(2);
    form->Edit1->SetSelLength(1);
    QTest::mouseClick(CopyButton(form->Edit1), Qt::LeftButton);
    EXPECT_EQ(Clipboard(), "1");
    form->Edit1->SetSelLength(0);
    MarkClipboard();
    QTest::mouseClick(CopyButton(form->Edit1), Qt::LeftButton);
    EXPECT_EQ(Clipboard(), "marker") << "an empty selection copies nothing";
}

// The first click copies the list's empty selection, which leaves the marker, then focuses the
// list and selects all of it. The second click therefore copies the whole list.
TEST_F(MainWindow, ClickingAStepSentenceCopiesItsSelectionThenSelectsTheWholeList) {
    struct Row {
        const char* name;
        TRxLabel* sentence;
        TComboEdit* list;
    };
    const Row rows[] = {{"step 3", form->RxLabel7, form->Edit1},
                        {"step 4", form->RxLabel9, form->Edit2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TypeCount(QStringLiteral("1"));  // a fresh computation leaves nothing selected
        MarkClipboard();
        QTest::mouseClick(row.sentence->View(), Qt::LeftButton);
        EXPECT_EQ(Clipboard(), "marker");
        EXPECT_TRUE(row.list->Focused());
        EXPECT_EQ(row.list->SelText(), row.list->Text());
        QTest::mouseClick(row.sentence->View(), Qt::LeftButton);
        EXPECT_EQ(Clipboard(), row.list->Text());
        form->RxCalcEdit1->SetFocus();
        // Backspace removes the one-digit count, so the next row starts from an empty field.
        QTest::keyClick(CountEdit(), Qt::Key_Backspace);
    }
}

// From the focused count, six Tabs pass the other five controls in order, and the sixth returns to
// the count.
TEST_F(MainWindow, TabVisitsTheControlsInTheirOrderAndWrapsRound) {
    const std::vector<TWinControl*> order = {form->RadioGroup1, form->Edit1,   form->Edit2,
                                             form->Button1,     form->BitBtn1, form->RxCalcEdit1};
    for (TWinControl* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(form->FocusedControl(), expected) << expected->Name().toStdString();
    }
}

// Alt with a letter at the end of the first list must insert no x.
TEST_F(MainWindow, AltWithALetterTypesNothingInAPageList) {
    TypeCount(QStringLiteral("8"));
    const QString list = form->Edit1->Text();
    form->Edit1->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_X, QStringLiteral("x"),
                        Qt::AltModifier);
    EXPECT_EQ(form->Edit1->Text(), list);
}

// Each control gets its own TApplication, because Escape terminates the one it runs in.
TEST(MainWindowExit, EscFromAnyControlEndsTheProgram) {
    for (const char* name :
         {"RxCalcEdit1", "RadioGroup1", "Edit1", "Edit2", "Button1", "BitBtn1"}) {
        SCOPED_TRACE(name);
        TApplication app;  // each round gets its own program to end
        TForm1* window = nullptr;
        app.CreateForm(window);
        window->Show();
        QApplication::setActiveWindow(window->View());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->View()));
        auto* control = static_cast<TWinControl*>(window->FindComponent(QString::fromLatin1(name)));
        control->SetFocus();
        ASSERT_TRUE(control->Focused());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(app.Terminated());
        EXPECT_FALSE(window->Visible());
    }
}

// At 800 by 500, all five bevels span the full width from left 0, and Bevel5 sits at 281 with
// height 95. The Exit button and the first list keep their bounds.
TEST_F(MainWindow, OnAResizeOnlyTheBandsFollowTheWidth) {
    const TRect exitBefore = form->Button1->BoundsRect();
    const TRect listBefore = form->Edit1->BoundsRect();
    form->View()->resize(800, 500);
    for (const TBevel* band :
         {form->Bevel1, form->Bevel2, form->Bevel3, form->Bevel4, form->Bevel5}) {
        EXPECT_EQ(band->Width(), 800) << band->Name().toStdString();
        EXPECT_EQ(band->Left(), 0);
    }
    EXPECT_EQ(form->Bevel5->Top(), 281);
    EXPECT_EQ(form->Bevel5->Height(), 95);
    EXPECT_EQ(form->Button1->BoundsRect(), exitBefore);
    EXPECT_EQ(form->Edit1->BoundsRect(), listBefore);
}

// A click on the credit label makes exactly one call request, carrying the maker's number and
// contact, the window's title and no comment.
TEST_F(MainWindow, TheCreditAsksTelephonyToCallTheMaker) {
    struct Call {
        std::string destination, application, party;
        bool noComment;
    };
    std::vector<Call> calls;
    SetMakeCallHandler(
        [&](const char* destination, const char* app, const char* party, const char* comment) {
            calls.push_back({destination, app, party, comment == nullptr});
            return LONG(-1);  // refused: nobody looks
        });
    QTest::mouseClick(form->RxLabel12->View(), Qt::LeftButton);
    // The handler is removed before the asserts, so that a failed ASSERT, which returns at once,
    // cannot leave it installed.
    SetMakeCallHandler(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].destination, MakerPhone);
    EXPECT_EQ(calls[0].application, "Moravel. Распечатка книжки на Laser Jet");
    EXPECT_EQ(calls[0].party, MakerContact);
    EXPECT_TRUE(calls[0].noComment);
}

}  // namespace
