// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCloseEvent>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <string>

#include "Beep.h"
#include "DefectFixture.h"
#include "Wheel.h"

namespace {

// One case of looking up a page. count and item plan the booklet, typed and leave are the user's
// keys, and number and list are the texts the two fields must show afterwards.
struct Lookup {
    const char* name;
    const char* count;  // typed into the main window; empty: nothing computed yet
    int item;
    const char* typed;  // typed into the page number after "1" and a backspace
    bool leave;         // Tab out of the page number afterwards
    const char* number;
    const char* list;
};

// Lets googletest show the row's name in failure output instead of a dump of its bytes.
void PrintTo(const Lookup& row, std::ostream* out) { *out << row.name; }

class PageNumber : public ReprintWindow, public testing::WithParamInterface<Lookup> {};

TEST_P(PageNumber, ShowsTheSheetThatHoldsThePage) {
    const Lookup& row = GetParam();
    // With an empty count nothing is planned, so the window opens with no total to look pages up
    // in.
    if (*row.count) Plan(row.count, row.item);
    WhileOpen([&] {
        ASSERT_TRUE(reprint->SENumber->Focused());
        Type(QStringLiteral("1"));  // replaces the "0" selected on entry
        // Removing the "1" leaves the number empty, so each row's keys start from an empty field.
        // For a row that types nothing, the list computed for page 1 of 8 (8,1,2,7) stays.
        Press(Qt::Key_Backspace);
        Type(QString::fromLatin1(row.typed));
        // The bound is applied only on leaving the field: 9 of 8 pages becomes 8, and -3 becomes
        // 0.
        if (row.leave) Press(Qt::Key_Tab);
        EXPECT_EQ(reprint->SENumber->Text(), row.number);
        EXPECT_EQ(reprint->Edit1->Text(), row.list);
    });
}

// The lists show the paging rule: with item 0 a sheet holds four pages, with item 1 eight and with
// item 2 sixteen, and the pages pair up to add to the total plus one. For example, for 16 pages,
// 14+3 = 10+7 = 4+13 = 8+9 = 17.
INSTANTIATE_TEST_SUITE_P(
    ReprintWindow, PageNumber,
    testing::Values(
        Lookup{"PageOfA4PerSideBooklet", "16", 1, "9", false, "9", "14,3,10,7,4,13,8,9"},
        Lookup{"PageOfAn8PerSideBooklet", "32", 2, "30", false, "30",
               "30,3,26,7,22,11,18,15,8,25,4,29,16,17,12,21"},
        Lookup{"AllDigitsDeletedKeepsTheList", "8", 0, "", false, "", "8,1,2,7"},
        Lookup{"PageZeroEmptiesTheList", "8", 0, "0", false, "0", ""},
        Lookup{"LoneMinusReadsAsPageZero", "8", 0, "-", false, "-", ""},
        Lookup{"LonePlusReadsAsPageZero", "8", 0, "+", false, "+", ""},
        Lookup{"AboveTheTotalEmptiesAtOnce", "8", 0, "9", false, "9", ""},
        Lookup{"AboveTheTotalIsBoundedOnLeaving", "8", 0, "9", true, "8", "8,1,2,7"},
        Lookup{"NegativeIsBoundedToZeroOnLeaving", "8", 0, "-3", true, "0", ""},
        Lookup{"NothingPlannedEveryNumberStaysAsTypedAndEmpties", "", 0, "5", true, "5", ""}),
    [](const testing::TestParamInfo<Lookup>& info) { return std::string(info.param.name); });

// The fixture creates the window without showing it. The labels are bound and the number has a
// handle, but no Qt widgets exist until WhileOpen shows it; only then are geometry and client size
// checked.
TEST_F(ReprintWindow, IsMadeHiddenWithItsLabelsBoundButNoWidgetsUntilShown) {
    EXPECT_FALSE(reprint->Visible());
    EXPECT_EQ(reprint->PCBLabel2->Control(), reprint->SENumber);
    EXPECT_EQ(reprint->PCBLabel1->Control(), reprint->Edit1);
    EXPECT_TRUE(reprint->SENumber->HandleAllocated()) << "hooked by its label";
    EXPECT_EQ(reprint->View(), nullptr) << "start-up makes no widgets for a hidden window";
    EXPECT_EQ(reprint->SENumber->View(), nullptr);
    WhileOpen([&] {
        ASSERT_NE(reprint->SENumber->View(), nullptr);
        EXPECT_EQ(reprint->SENumber->View()->geometry(), QRect(6, 15, 54, 22));
        EXPECT_EQ(reprint->SENumber->Text(), "0");
        EXPECT_EQ(reprint->ClientWidth(), 353);
        EXPECT_EQ(reprint->ClientHeight(), 70);
        EXPECT_EQ(reprint->Caption(), QString::fromUtf8("Дополнительно"));
    });
}

// With nothing computed, the number's range is 0 to 0. After 17 pages are planned the total is 24,
// and that total becomes the number's maximum.
TEST_F(ReprintWindow, OpeningHandsOverThePlanShown) {
    WhileOpen([&] {
        EXPECT_EQ(Defect::TotalPages(), 0) << "nothing computed yet";
        EXPECT_EQ(Defect::PageMode(), 0);
        EXPECT_EQ(reprint->SENumber->MinValue(), 0);
        EXPECT_EQ(reprint->SENumber->MaxValue(), 0);
        EXPECT_EQ(reprint->SENumber->Text(), "0");
        EXPECT_EQ(reprint->Edit1->Text(), "");
    });
    Plan("17", 1);
    WhileOpen([&] {
        EXPECT_EQ(Defect::TotalPages(), 24);
        EXPECT_EQ(Defect::PageMode(), 1);
        EXPECT_EQ(reprint->SENumber->MaxValue(), 24);
    });
}

// The 0 to 0 range does not hold the arrows here: two presses down reach -2 and five up reach 3.
// The list stays empty because there is no plan.
TEST_F(ReprintWindow, WithNothingPlannedTheArrowsStepPastZeroBothWays) {
    WhileOpen([&] {
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        EXPECT_EQ(reprint->SENumber->Text(), "-2");
        for (int i = 0; i < 5; ++i) Press(Qt::Key_Up);
        EXPECT_EQ(reprint->SENumber->Text(), "3");
        EXPECT_EQ(reprint->Edit1->Text(), "");
    });
}

// The marker text shows that pressing Up at the maximum neither moves the number nor recomputes
// the list.
TEST_F(ReprintWindow, TheUpArrowAtTheTotalChangesNothing) {
    Plan("8", 0);
    WhileOpen([&] {
        Type(QStringLiteral("8"));
        ASSERT_EQ(reprint->Edit1->Text(), "8,1,2,7");
        reprint->Edit1->SetText(QStringLiteral("not recomputed"));
        Press(Qt::Key_Up);
        EXPECT_EQ(reprint->SENumber->Text(), "8");
        EXPECT_EQ(reprint->Edit1->Text(), "not recomputed");
    });
}

// Each reopening recomputes the list for the kept number under the current plan. Page 7 of 80
// pages lies on 74,7,8,73, where each pair adds to 81.
TEST_F(ReprintWindow, ReopeningFindsTheSheetAgainForTheNewPlan) {
    Plan("8", 0);
    WhileOpen([&] {
        Type(QStringLiteral("7"));
        EXPECT_EQ(reprint->Edit1->Text(), "8,1,2,7");
    });
    EXPECT_EQ(reprint->SENumber->Text(), "7") << "closing keeps the number";
    EXPECT_EQ(reprint->Edit1->Text(), "8,1,2,7") << "and the list";

    // A list left from another booklet would print the wrong sheet: it is found again.
    TypeCount(QStringLiteral("80"));
    WhileOpen([&] {
        EXPECT_EQ(reprint->SENumber->Text(), "7");
        EXPECT_EQ(reprint->Edit1->Text(), "74,7,8,73");
        Type(QStringLiteral("50"));
        EXPECT_EQ(reprint->Edit1->Text(), "50,31,32,49");
    });
    // Item 1 gives page 50 of 80 pages an eight-page sheet, with pairs still adding to 81.
    ChoosePagesPerSide(1);
    WhileOpen([&] { EXPECT_EQ(reprint->Edit1->Text(), "70,11,50,31,12,69,32,49"); });

    // A number above the new count is not bounded on opening, and no sheet holds it.
    TypeCount(QStringLiteral("8"));
    WhileOpen([&] {
        EXPECT_EQ(reprint->SENumber->MaxValue(), 8);
        EXPECT_EQ(reprint->SENumber->Text(), "50");
        EXPECT_EQ(reprint->Edit1->Text(), "");
    });

    // An empty number leaves the list as it is.
    WhileOpen([&] {
        Type(QStringLiteral("3"));
        Press(Qt::Key_Backspace);
        EXPECT_EQ(reprint->Edit1->Text(), "8,1,6,3,2,7,4,5");
    });
    TypeCount(QStringLiteral("16"));
    WhileOpen([&] {
        EXPECT_EQ(reprint->SENumber->Text(), "");
        EXPECT_EQ(reprint->Edit1->Text(), "8,1,6,3,2,7,4,5");
    });
}

// Taking activation from every window and handing it back stands for a switch to another program
// and back.
TEST_F(ReprintWindow, SwitchingBackFromAnotherProgramKeepsWhatTheUserDidToTheList) {
    Plan("8", 0);
    const auto switchAwayAndBack = [&] {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(reprint->View());
        ASSERT_TRUE(QTest::qWaitForWindowActive(reprint->View()));
    };
    WhileOpen([&] {
        Type(QStringLiteral("7"));
        Press(Qt::Key_Tab);
        Press(Qt::Key_End);
        // Deleting the trailing "7" and selecting the comma before it is the edit and the
        // selection that must survive the switch.
        Press(Qt::Key_Backspace);  // the user's own edit of the list
        Press(Qt::Key_Left, Qt::ShiftModifier);
        switchAwayAndBack();
        EXPECT_EQ(reprint->Edit1->Text(), "8,1,2,");
        EXPECT_EQ(reprint->Edit1->SelText(), ",") << "and the selection";
    });
    WhileOpen([&] { EXPECT_EQ(reprint->Edit1->Text(), "8,1,2,") << "the same plan again"; });
    TypeCount(QStringLiteral("16"));
    WhileOpen([&] {
        // The changed plan recomputes the list: page 7 of 16 pages is on 10,7,8,9, pairs adding to
        // 17. Focus stays in the list where it was left.
        EXPECT_EQ(reprint->Edit1->Text(), "10,7,8,9") << "found again for the new plan";
        ASSERT_TRUE(reprint->Edit1->Focused()) << "as it was left";
        Press(Qt::Key_End);
        Type(QStringLiteral("x"));
        switchAwayAndBack();
        EXPECT_EQ(reprint->Edit1->Text(), "10,7,8,9x");
    });
}

TEST_F(ReprintWindow, AltWithALetterTypesNothingInTheNumber) {
    Plan("8", 0);
    WhileOpen([&] {
        Type(QStringLiteral("7"));
        // sendKeyEvent is used so that the event carries the text "d", which the number must still
        // refuse while Alt is held.
        QTest::sendKeyEvent(QTest::Click, Focus(), Qt::Key_D, QStringLiteral("d"),
                            Qt::AltModifier);
        EXPECT_EQ(reprint->SENumber->Text(), "7");
        EXPECT_EQ(reprint->Edit1->Text(), "8,1,2,7");
    });
}

TEST_F(ReprintWindow, TheWheelOverTheNumberStepsIt) {
    Plan("8", 0);
    WhileOpen([&] {
        Type(QStringLiteral("7"));
        // 120 is one wheel notch. One notch up takes 7 to 8, the count. The later -360 is three
        // notches down, to 5, on sheet 6,3,4,5.
        TurnWheel(reprint->SENumber->View(), 120);
        EXPECT_EQ(reprint->SENumber->Text(), "8");
        EXPECT_EQ(reprint->Edit1->Text(), "8,1,2,7");
        TurnWheel(reprint->SENumber->View(), 120);
        EXPECT_EQ(reprint->SENumber->Text(), "8") << "held to the count";
        TurnWheel(reprint->SENumber->View(), -3 * 120);
        EXPECT_EQ(reprint->SENumber->Text(), "5");
        EXPECT_EQ(reprint->Edit1->Text(), "6,3,4,5");
    });
}

TEST_F(ReprintWindow, TheCopyButtonCopiesTheWholeListFromElsewhereAndTheSelectionInPlace) {
    Plan("16", 1);
    WhileOpen([&] {
        Type(QStringLiteral("2"));
        // With the clipboard marked, a change to it can only come from the button.
        MarkClipboard();
        QTest::mouseClick(ReprintCopyButton(), Qt::LeftButton);
        EXPECT_EQ(Clipboard(), "16,1,12,5,2,15,6,11");
        // After copying the whole list, the list holds focus; so the second click below copies
        // only what is selected there.
        EXPECT_TRUE(reprint->Edit1->Focused());

        reprint->Edit1->SetSelLength(0);
        MarkClipboard();
        QTest::mouseClick(ReprintCopyButton(), Qt::LeftButton);
        EXPECT_EQ(Clipboard(), "marker") << "nothing selected, nothing copied";
    });
}

TEST_F(ReprintWindow, OnlyTheCloseButtonClosesByKeyAndEscNeverDoes) {
    struct Row {
        const char* name;
        // Puts focus on one control of the window before the key is sent.
        std::function<void(TDefectForm*)> focus;
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool closes;
        // Only the Enter-in-the-number row expects a beep; the others keep zero.
        int beeps = 0;
    };
    const Row rows[] = {
        {"Esc in the number", [](TDefectForm* w) { w->SENumber->SetFocus(); }, Qt::Key_Escape,
         QStringLiteral("\x1b"), Qt::NoModifier, false},
        {"Esc on the close button", [](TDefectForm* w) { w->BBclose->SetFocus(); }, Qt::Key_Escape,
         QStringLiteral("\x1b"), Qt::NoModifier, false},
        {"Enter in the number", [](TDefectForm* w) { w->SENumber->SetFocus(); }, Qt::Key_Return,
         QStringLiteral("\r"), Qt::NoModifier, false, 1},
        {"Enter in the list", [](TDefectForm* w) { w->Edit1->SetFocus(); }, Qt::Key_Return,
         QStringLiteral("\r"), Qt::NoModifier, false},
        {"Enter on the close button", [](TDefectForm* w) { w->BBclose->SetFocus(); },
         Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, true},
        {"Alt+В in the number", [](TDefectForm* w) { w->SENumber->SetFocus(); },
         static_cast<Qt::Key>(0x0412), QString::fromUtf8("в"), Qt::AltModifier, true},
    };
    int beeps = 0;
    // The handler counts into this local variable by reference, so it is cleared at the end before
    // the variable goes out of scope.
    SetBeepHandler([&] { ++beeps; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reset for each row, so that every row's beeps are counted alone.
        beeps = 0;
        WhileOpen([&] {
            row.focus(reprint);
            // With its text, which Qt's test keys make only for Latin letters.
            QTest::sendKeyEvent(QTest::Click, Focus(), row.key, row.text, row.modifiers);
            // A button pressed by its accelerator shows itself pressed for a moment first.
            const bool closed = QTest::qWaitFor([&] { return reprint->ModalResult() != mrNone; },
                                                row.closes ? 2000 : 300);
            EXPECT_EQ(closed, row.closes);
        });
        EXPECT_EQ(beeps, row.beeps);
    }
    SetBeepHandler(nullptr);
}

TEST_F(ReprintWindow, TheLabelsStandOverTheirControlsAndMarkTheFocus) {
    // Directly above, flush left and as wide; the height is the font's.
    for (const TPCBLabel* label : {reprint->PCBLabel1, reprint->PCBLabel2}) {
        SCOPED_TRACE(label->Name().toStdString());
        const TWinControl* control = label->Control();
        EXPECT_EQ(label->Left(), control->Left());
        EXPECT_EQ(label->Width(), control->Width());
        EXPECT_EQ(label->Top() + label->Height(), control->Top());
    }
    // 54 is also the number field's width, which the label matches.
    EXPECT_EQ(reprint->PCBLabel2->Width(), 54);
    EXPECT_EQ(reprint->PCBLabel1->Width(), 286);
    WhileOpen([&] {
        // The number has focus on opening, so its label carries the mark.
        EXPECT_TRUE(reprint->PCBLabel2->ControlFocused());
        EXPECT_FALSE(reprint->PCBLabel1->ControlFocused());
        Press(Qt::Key_Tab);
        EXPECT_FALSE(reprint->PCBLabel2->ControlFocused());
        EXPECT_TRUE(reprint->PCBLabel1->ControlFocused());
        QTest::mouseClick(reprint->PCBLabel2->View(), Qt::LeftButton);
        EXPECT_TRUE(reprint->SENumber->Focused()) << "a click on a label focuses its control";
    });
    EXPECT_FALSE(reprint->PCBLabel2->ControlFocused()) << "the mark goes with the window";
}

TEST_F(ReprintWindow, TheMainWindowTakesNoInputWhileItIsShown) {
    Plan("8", 0);
    WhileOpen([&] {
        QWindow* behind = form->View()->windowHandle();
        // The click goes to the window handle, so the button's point is mapped into the form's
        // coordinates.
        const QPoint exit = form->Button1->View()->mapTo(form->View(), QPoint(5, 5));
        QTest::mouseClick(behind, Qt::LeftButton, {}, exit);
        QTest::keyClick(behind, Qt::Key_Escape);
        QCloseEvent closeBox;
        // Delivers the close request that the window's title-bar close box would send.
        QApplication::sendEvent(form->View(), &closeBox);
        EXPECT_FALSE(application.Terminated());
        EXPECT_TRUE(reprint->Modal());
    });
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(application.Terminated());
    TypeCount(QStringLiteral("9"));
    // The main window takes typing again after the modal showing ends, and the item chosen before
    // it still applies.
    EXPECT_EQ(form->RxLabel10->Caption(), "12") << "usable again, with the item still chosen";
}

TEST_F(ReprintWindow, ComesBackWhereItWasLastClosed) {
    QPoint first, moved(40, 30);
    WhileOpen([&] {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = reprint->View()->frameGeometry();
        // A tolerance of one pixel allows for halving an odd width or height.
        EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << "centred at first";
        EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
        reprint->View()->move(moved);
    });
    // The position set while open is kept through closing and comes back unchanged.
    WhileOpen([&] { EXPECT_EQ(reprint->View()->pos(), moved); });
}

}  // namespace
