// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF window from the keyboard: a mnemonic for every button and box, none twice; the
// shortcuts; Tab in reading order, the picture before the right column; and focus that shows
// plainly on every control.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>

#include "PdfWindowFixture.h"
#include "PrintSection.h"
#include "PrinterChooser.h"

namespace {

class Keyboard : public PdfWindowTest {
protected:
    void SetUp() override {
        ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("report.pdf"), 8)), 8);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    template <typename T = QWidget>
    T* Child(const char* name) const {
        T* child = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Alt and a letter, which may be one of no Latin key.
    void PressAlt(QChar letter) {
        const QChar upper = letter.toUpper();
        QTest::sendKeyEvent(QTest::Click, &window, Qt::Key(upper.unicode()), QString(letter),
                            Qt::AltModifier);
    }
    // The text whose mnemonic reaches `control`: its own, or its label's.
    QString MnemonicText(const QWidget* control) const {
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            return button->text();
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (label->buddy() == control) return label->text();
        return {};
    }
};

TEST_F(Keyboard, EveryButtonAndBoxHasItsOwnRussianMnemonic) {
    const std::pair<const char*, const char16_t*> rows[] = {
        {"sheet", u"Л"},           {"saveAsPdf", u"К"},     {"saveRuns", u"Ф"},
        {"saveSheets", u"Ы"},      {"printer", u"П"},       {"refreshPrinters", u"Б"},
        {"reverseBacks", u"О"},    {"turnBacks", u"В"},     {"printFronts", u"Ц"},
        {"printBacks", u"Р"},      {"sendAgain", u"Н"},     {"cancelJob", u"З"},
        {"reprintSheet", u"И"},    {"reprint", u"Ч"},       {"printTestBooklet", u"Т"},
        {"stackChoices", u"Д"},    {"signature", u"Е"},     {"copies", u"Э"},
        {"creep", u"С"},           {"sheetPaper", u"М"},    {"twoSided", u"У"},
        {"applySuggestion", u"А"},
    };
    for (const auto& [name, letter] : rows) {
        const QString text = MnemonicText(Child(name));
        EXPECT_EQ(QKeySequence::mnemonic(text),
                  QKeySequence(Qt::ALT | QString::fromUtf16(letter).at(0).unicode()))
            << name << ": " << text.toStdString();
    }
    // None twice, and none missing, among all the window has.
    QSet<QKeySequence> seen;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!(qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
              qobject_cast<QAbstractSpinBox*>(control)))
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(MnemonicText(control));
        EXPECT_FALSE(mnemonic.isEmpty()) << control->objectName().toStdString();
        EXPECT_FALSE(seen.contains(mnemonic)) << control->objectName().toStdString();
        seen.insert(mnemonic);
    }

    // Pressed: a box is ticked, a field takes the focus.
    auto* reverse = Child<QCheckBox>("reverseBacks");
    const bool before = reverse->isChecked();
    PressAlt(QChar(u'о'));
    QTest::qWait(300);  // a button pressed by its mnemonic is clicked as if animated
    EXPECT_NE(reverse->isChecked(), before);
    PressAlt(QChar(u'о'));
    QTest::qWait(300);
    for (const char* name : {"printer", "sheet"}) {
        const QString text = MnemonicText(Child(name));
        const int at = text.indexOf(QLatin1Char('&'));
        PressAlt(text.at(at + 1));
        EXPECT_EQ(QApplication::focusWidget(), Child(name)) << name;
    }
}

// Closes the next modal dialog once it is up and tells its title; empty when none came.
QString TitleOfTheNextDialog(const std::function<void()>& open) {
    QString title;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    poll.start(20);
    open();
    QTest::qWait(100);
    return title;
}

TEST_F(Keyboard, ShortcutsOpenSaveAndClose) {
    const struct {
        QKeyCombination keys;
        const char* dialog;
    } saves[] = {{Qt::CTRL | Qt::Key_S, "Сохранить файлы прогонов"},
                 {Qt::CTRL | Qt::SHIFT | Qt::Key_S, "Сохранить листы"},
                 {Qt::CTRL | Qt::Key_O, "Открыть PDF"}};
    for (const auto& row : saves) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const QString title = TitleOfTheNextDialog(
            [&] { QTest::keyClick(&window, row.keys.key(), row.keys.keyboardModifiers()); });
        EXPECT_EQ(title, QString::fromUtf8(row.dialog));
    }
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(window.isVisible()) << QKeySequence(keys).toString().toStdString();
    }
}

// Esc closes what is open in the window first, a list or the popup of a box; then the window.
TEST_F(Keyboard, EscClosesAnOpenListBeforeTheWindow) {
    Child<QAbstractButton>("stackChoices")->click();
    for (const char* name : {"sheetPaper", "printer"}) {
        SCOPED_TRACE(name);
        auto* list = Child<QComboBox>(name);
        if (list->count() == 0) list->addItem(QStringLiteral("—"));
        list->setFocus();
        list->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup) << "the list did not open";
        QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup;
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(popup->isVisible()) << "the list stayed open";
        EXPECT_TRUE(window.isVisible()) << "Esc on an open list closed the window";
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QTest::keyClick(Child<QComboBox>("sheetPaper"), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible()) << "Esc on a closed list closes the window";
}

// «Обновить» keeps the focus while the printers are listed again, where the user left it, and a
// second press meanwhile asks the server nothing more.
TEST_F(Keyboard, RefreshingThePrintersLeavesTheFocusOnTheButton) {
    auto* chooser = window.findChild<PrinterChooser*>();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chooser->listing(); }, 20000));
    auto* refresh = Child<QAbstractButton>("refreshPrinters");
    refresh->setFocus(Qt::TabFocusReason);
    QSignalSpy listed(window.printing(), &PrintSection::printersListed);
    QTest::keyClick(refresh, Qt::Key_Space);
    const auto focused = [] { return QApplication::focusWidget()->objectName().toStdString(); };
    EXPECT_EQ(focused(), "refreshPrinters");
    QTest::keyClick(refresh, Qt::Key_Space);
    ASSERT_TRUE(listed.wait(20000));
    QTest::qWait(100);
    EXPECT_EQ(listed.count(), 1);
    EXPECT_EQ(focused(), "refreshPrinters");
}

// In a window too small to show it all, what the print section says after a press of one of its
// buttons is brought into sight by the window's one scroll area, the button kept in sight too.
TEST_F(Keyboard, APrintMessageComesIntoSight) {
    auto* chooser = window.findChild<PrinterChooser*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chooser->listing(); }, 20000));
    // As narrow as beside the main window on a small screen, as high as such a screen has room.
    window.resize(window.minimumSizeHint().width(), 540);
    QTest::qWait(200);
    auto* sections = Child<QScrollArea>("sections");
    auto* refresh = Child<QAbstractButton>("refreshPrinters");
    auto* status = Child<QLabel>("printStatus");
    status->clear();  // what the listing says comes again
    QTest::qWait(50);
    sections->verticalScrollBar()->setValue(0);
    sections->ensureWidgetVisible(refresh, 0, 0);  // the button at the bottom edge
    QTest::qWait(50);
    ASSERT_TRUE(status->visibleRegion().isEmpty()) << "the window shows it all already";
    refresh->setFocus(Qt::TabFocusReason);
    QSignalSpy listed(window.printing(), &PrintSection::printersListed);
    QTest::keyClick(refresh, Qt::Key_Space);
    ASSERT_TRUE(listed.wait(20000));
    QTest::qWait(100);
    ASSERT_FALSE(status->text().isEmpty());
    EXPECT_EQ(status->visibleRegion().boundingRect(), status->rect()) << status->text().toStdString();
    EXPECT_FALSE(refresh->visibleRegion().isEmpty()) << "the button went out of sight";
}

// The picture's sheet first, as the window reads left to right, then the right column top down,
// then round to the stack options' line above the picture. With no print server, the print
// buttons wait disabled and Tab passes them by.
TEST_F(Keyboard, TabFollowsTheReadingOrder) {
    Child("sheet")->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int press = 0; press < 12; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = QApplication::focusWidget()->objectName();
        if (name == visited.first()) break;
        visited << name;
    }
    EXPECT_EQ(visited, (QStringList{"sheet", "saveRuns", "saveSheets", "printer",
                                    "refreshPrinters", "reverseBacks", "turnBacks",
                                    "stackChoices"}));
}

// Each control looks clearly otherwise with the focus, over most of its outline, once the
// keyboard has moved the focus, as styles draw it only then.
TEST_F(Keyboard, FocusShowsPlainlyOnEveryControl) {
    Child("sheet")->setFocus();
    QTest::keyClick(Child("sheet"), Qt::Key_Tab);
    ASSERT_TRUE(window.testAttribute(Qt::WA_KeyboardFocusChange));
    for (const char* name : {"sheet", "saveRuns", "saveSheets", "printer", "refreshPrinters",
                             "reverseBacks", "turnBacks"}) {
        QWidget* control = Child(name);
        Child(name == std::string("sheet") ? "saveRuns" : "sheet")->setFocus();
        QTest::qWait(20);
        const QImage plain = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        ASSERT_TRUE(control->hasFocus()) << name;
        const QImage focused = control->grab().toImage();
        ASSERT_EQ(plain.size(), focused.size());
        // Pixels that change clearly, not by a shade a user has to look for.
        int changed = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (std::abs(qGray(plain.pixel(x, y)) - qGray(focused.pixel(x, y))) >= 48) ++changed;
        // Three quarters of a ring around it: a frame drawn all round, or a filled background.
        EXPECT_GE(changed * 2, 3 * (plain.width() + plain.height())) << name;
    }
}

}  // namespace
