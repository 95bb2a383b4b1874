// SPDX-License-Identifier: GPL-3.0-or-later
// The main and reprint windows as a screen reader reads them: every control a role and a name,
// the step sentences whole with their numbers, and the labels naming their controls.
#include <functional>
#include <string>

#include "DefectFixture.h"
#include "ScreenReader.h"

namespace {

// `name` null: any name but an empty one.
struct Object {
    // Names the row in gtest's output and in the test's name, so it must be a valid gtest name and
    // unique within the suite.
    const char* name;
    // Looks the widget up on the form at test time rather than when the rows are built, because
    // the form is the fixture's and exists only while a test runs.
    std::function<QWidget*(TForm1&)> view;
    QAccessible::Role role;
    // The exact name a screen reader should speak. Null accepts any name that is not blank; the
    // step sentences use it, and StepSentences checks their wording.
    const char* spoken;
};

// gtest finds this overload by argument-dependent lookup, so a failing row prints as its name
// rather than as raw bytes.
void PrintTo(const Object& row, std::ostream* out) { *out << row.name; }

// Gives the window row and the VIEW rows one lambda shape that returns a QWidget*.
QWidget* ViewOf(const TControl* control) { return control->View(); }

// ASSERT_TRUE in a void helper returns from this helper only, so a missing view or interface fails
// the row without stopping a caller's loop.
void ExpectReadAs(QWidget* view, QAccessible::Role role, const char* spoken) {
    ASSERT_TRUE(view);
    QAccessibleInterface* iface = AccessibleOf(view);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), role);
    // When spoken is null, a name made only of spaces counts as empty, since it would be read as
    // nothing.
    const QString name = iface->text(QAccessible::Name);
    if (spoken)
        EXPECT_EQ(name, QString::fromUtf8(spoken));
    else
        EXPECT_FALSE(name.trimmed().isEmpty());
}

// MainWindow supplies the form; the parameter interface supplies one Object row per test.
class MainWindowObject : public MainWindow, public testing::WithParamInterface<Object> {};

TEST_P(MainWindowObject, HasItsRoleAndName) {
    const Object& row = GetParam();
    // Each row's getter runs on this test's own form.
    ExpectReadAs(row.view(*form), row.role, row.spoken);
}

// VIEW turns a member name into a getter. COPY_BUTTON takes the first QToolButton inside the
// edit's view, which is the calculator or copy button that the rows expect.
#define VIEW(member) [](TForm1& f) { return ViewOf(f.member); }
#define COPY_BUTTON(member) \
    [](TForm1& f) -> QWidget* { return f.member->View()->findChild<QToolButton*>(); }

// The last argument names each test after its row. For example, the CountEdit row runs as
// MainWindow/MainWindowObject.HasItsRoleAndName/CountEdit.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, MainWindowObject,
    testing::Values(
        Object{"Window", [](TForm1& f) { return ViewOf(&f); }, QAccessible::Window,
               "Moravel. Распечатка книжки на Laser Jet"},
        Object{"CountLabel", VIEW(Label1), QAccessible::StaticText,
               "Введите количество страниц в вашем документе"},
        Object{"CountEdit", VIEW(RxCalcEdit1), QAccessible::EditableText,
               "Введите количество страниц в вашем документе"},
        Object{"CalculatorButton", COPY_BUTTON(RxCalcEdit1), QAccessible::PushButton,
               "Калькулятор"},
        Object{"PagesPerSide", VIEW(RadioGroup1), QAccessible::Grouping, "Число страниц на листе"},
        Object{"Step1Caption", VIEW(RxLabel1), QAccessible::StaticText, "Шаг 1."},
        Object{"Step1Sentence", VIEW(RxLabel2), QAccessible::StaticText, nullptr},
        Object{"BlankPages", VIEW(RxLabel3), QAccessible::StaticText, "0"},
        Object{"PageCount", VIEW(RxLabel10), QAccessible::StaticText, "0"},
        Object{"SheetCount", VIEW(RxLabel11), QAccessible::StaticText, "0"},
        Object{"Step2Caption", VIEW(RxLabel4), QAccessible::StaticText, "Шаг 2."},
        Object{"Step2Sentence", VIEW(RxLabel5), QAccessible::StaticText, nullptr},
        Object{"Step3Caption", VIEW(RxLabel6), QAccessible::StaticText, "Шаг 3."},
        Object{"Step3Sentence", VIEW(RxLabel7), QAccessible::StaticText, nullptr},
        Object{"SheetsToLoad", VIEW(RxLabel13), QAccessible::StaticText, "0"},
        Object{"FirstRun", VIEW(Edit1), QAccessible::EditableText,
               "Шаг 3. Номера первого прогона (лицевые стороны)"},
        Object{"FirstRunCopy", COPY_BUTTON(Edit1), QAccessible::PushButton, "Копировать"},
        Object{"Step4Caption", VIEW(RxLabel8), QAccessible::StaticText, "Шаг 4."},
        Object{"Step4Sentence", VIEW(RxLabel9), QAccessible::StaticText, nullptr},
        Object{"SecondRun", VIEW(Edit2), QAccessible::EditableText,
               "Шаг 4. Номера второго прогона (обороты)"},
        Object{"SecondRunCopy", COPY_BUTTON(Edit2), QAccessible::PushButton, "Копировать"},
        Object{"Reprint", VIEW(BitBtn1), QAccessible::PushButton, "Перепечатать лист"},
        Object{"MakerIcon", VIEW(Image1), QAccessible::Graphic, "Moravel"},
        Object{"Credit", VIEW(RxLabel12), QAccessible::StaticText,
               "Moravel — программы для дома и офиса. Разработка программ на заказ: "
               "+7 (000) 555-01-23, 555-01-24"},
        Object{"Exit", VIEW(Button1), QAccessible::PushButton, "Выход"}),
    [](const testing::TestParamInfo<Object>& info) { return std::string(info.param.name); });

#undef VIEW
#undef COPY_BUTTON

// The bands are lines between the steps, and read as such, with nothing to say.
TEST_F(MainWindow, TheBandsReadAsSeparators) {
    // A failing band is reported by its Name, because the five bands share one test.
    for (TBevel* band : {form->Bevel1, form->Bevel2, form->Bevel3, form->Bevel4, form->Bevel5}) {
        QAccessibleInterface* iface = AccessibleOf(band->View());
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), QAccessible::Separator) << band->Name().toStdString();
    }
}

// Each item of the choice reads as a radio button with its number.
TEST_F(MainWindow, ThePagesPerSideItemsReadAsRadioButtons) {
    // 2 << i gives the names 2, 4 and 8 for items 0, 1 and 2, each item doubling the one before.
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* iface = AccessibleOf(PagesPerSide(i));
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), QAccessible::RadioButton);
        EXPECT_EQ(iface->text(QAccessible::Name).trimmed(), QString::number(2 << i));
    }
}

// One case of the step sentences: the pages-per-side item to choose, the count typed, and
// fragments that the first and third step sentences must contain.
struct Sentences {
    const char* name;
    int item;
    const char* typed;
    const char* step1;  // what the first step says about the booklet
    const char* step3;  // the sheets to load
};

void PrintTo(const Sentences& row, std::ostream* out) { *out << row.name; }

class StepSentences : public MainWindow, public testing::WithParamInterface<Sentences> {};

// The numbers are drawn over gaps in the sentences; read aloud they stand in the gaps.
TEST_P(StepSentences, ReadWholeWithTheNumbersInPlace) {
    const Sentences& row = GetParam();
    // Item 0 is never clicked, so the rows with 0 rely on the form starting on item 0.
    if (row.item != 0) ChoosePagesPerSide(row.item);
    // The rows' own numbers show the arithmetic expected. At 2 per side, 17 pages need 3 blanks to
    // make 20, which go on 5 sheets. At 8 per side, 9 pages need 7 blanks to make 16 on 1 sheet.
    // 999 pages need 1 blank and load 250 sheets.
    TypeCount(QString::fromLatin1(row.typed));
    const QString step1 = AccessibleName(form->RxLabel2->View());
    EXPECT_TRUE(step1.contains(QString::fromUtf8(row.step1))) << step1.toStdString();
    // The sentence must still begin with its fixed opening, so a number that is read aloud stands
    // inside the sentence rather than before it.
    EXPECT_TRUE(step1.startsWith(QString::fromUtf8("В конце вашего документа")));
    // Two spaces in a row would mean a gap was left where a number should be.
    EXPECT_FALSE(step1.contains(QStringLiteral("  "))) << step1.toStdString();
    const QString step3 = AccessibleName(form->RxLabel7->View());
    EXPECT_TRUE(step3.contains(QString::fromUtf8(row.step3))) << step3.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, StepSentences,
    testing::Values(Sentences{"Seventeen2PerSide", 0, "17",
                              "добавьте ещё 3 пустых страниц (Ctrl+Enter-Новая страница) Это у вас "
                              "получается 20 страниц на 5 листов",
                              "Вставти 5 хороших бумаг"},
                    Sentences{"Eight2PerSide", 0, "8",
                              "добавьте ещё 0 пустых страниц (Ctrl+Enter-Новая страница) Это у вас "
                              "получается 8 страниц на 2 листов",
                              "Вставти 2 хороших бумаг"},
                    Sentences{"Nine8PerSide", 2, "9",
                              "добавьте ещё 7 пустых страниц (Ctrl+Enter-Новая страница) Это у вас "
                              "получается 16 страниц на 1 листов",
                              "Вставти 1 хороших бумаг"},
                    Sentences{"Largest2PerSide", 0, "999", "ещё 1 пустых страниц",
                              "Вставти 250 хороших бумаг"}),
    [](const testing::TestParamInfo<Sentences>& info) { return std::string(info.param.name); });

// Who names whom: each label names its control, and the control knows its label.
struct Naming {
    // Names the row in gtest's output; the label and control getters below read it from the form
    // at test time.
    const char* name;
    std::function<TControl*(TForm1&)> label;
    std::function<TControl*(TForm1&)> control;
};

void PrintTo(const Naming& row, std::ostream* out) { *out << row.name; }

// Checks the relation both ways, each as a one-element list. An extra or missing partner on either
// side fails it.
void ExpectNames(const TControl* label, const TControl* control) {
    ASSERT_TRUE(label->View());
    ASSERT_TRUE(control->View());
    const std::vector<QObject*> named = Related(label->View(), QAccessible::Labelled);
    EXPECT_EQ(named, std::vector<QObject*>{control->View()}) << "the controls the label names";
    const std::vector<QObject*> labels = Related(control->View(), QAccessible::Label);
    EXPECT_EQ(labels, std::vector<QObject*>{label->View()}) << "the labels naming the control";
}

// One test per Naming row, run on the MainWindow fixture's form.
class MainWindowLabel : public MainWindow, public testing::WithParamInterface<Naming> {};

TEST_P(MainWindowLabel, NamesItsControl) {
    // Both getters run on the same form, so the label and the control come from one window.
    ExpectNames(GetParam().label(*form), GetParam().control(*form));
}

// Rows are named by who names whom, e.g.
// MainWindow/MainWindowLabel.NamesItsControl/Step3NamesTheFirstRun.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, MainWindowLabel,
    testing::Values(Naming{"CountLabelNamesTheCount", [](TForm1& f) { return f.Label1; },
                           [](TForm1& f) { return f.RxCalcEdit1; }},
                    Naming{"Step3NamesTheFirstRun", [](TForm1& f) { return f.RxLabel6; },
                           [](TForm1& f) { return f.Edit1; }},
                    Naming{"Step4NamesTheSecondRun", [](TForm1& f) { return f.RxLabel8; },
                           [](TForm1& f) { return f.Edit2; }}),
    [](const testing::TestParamInfo<Naming>& info) { return std::string(info.param.name); });

// The reprint window, read while it is open.
TEST_F(ReprintWindow, EveryObjectHasItsRoleAndNameAndTheLabelsNameTheirControls) {
    // Plan("24", 1) runs before the window opens. The rows are built inside WhileOpen because the
    // reprint window's views are read only while it is open.
    Plan("24", 1);
    WhileOpen([&] {
        // Unlike Object, a Row holds the widget itself, since everything here runs while the
        // window is open.
        struct Row {
            const char* name;
            QWidget* view;
            QAccessible::Role role;
            const char* spoken;
        };
        const Row rows[] = {
            {"Window", reprint->View(), QAccessible::Window, "Дополнительно"},
            {"NumberLabel", reprint->PCBLabel2->View(), QAccessible::StaticText, "№"},
            {"Number", reprint->SENumber->View(), QAccessible::EditableText, "№"},
            {"ListLabel", reprint->PCBLabel1->View(), QAccessible::StaticText, "Номера:"},
            {"List", reprint->Edit1->View(), QAccessible::EditableText, "Номера:"},
            {"ListCopy", ReprintCopyButton(), QAccessible::PushButton, "Копировать"},
            {"Exit", reprint->BBclose->View(), QAccessible::PushButton, "Выход"},
        };
        for (const Row& row : rows) {
            // The rows share one test, so the trace tags each failure with its row's name.
            SCOPED_TRACE(row.name);
            ExpectReadAs(row.view, row.role, row.spoken);
        }
        {
            // Gives the label checks their own trace, apart from the last row's.
            SCOPED_TRACE("NumberLabel");
            ExpectNames(reprint->PCBLabel2, reprint->SENumber);
        }
        {
            SCOPED_TRACE("ListLabel");
            ExpectNames(reprint->PCBLabel1, reprint->Edit1);
        }
        // The list found for a page reads as the list's value.
        Type(QStringLiteral("9"));
        // Reading from 0 to characterCount gets the whole accessible text, which must equal what
        // the edit holds after the page number is typed.
        QAccessibleInterface* list = AccessibleOf(reprint->Edit1->View());
        ASSERT_TRUE(list && list->textInterface());
        EXPECT_EQ(list->textInterface()->text(0, list->textInterface()->characterCount()),
                  reprint->Edit1->Text());
    });
}

}  // namespace
