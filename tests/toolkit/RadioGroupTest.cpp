// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <vector>

#include "Pixels.h"
#include "RadioGroup.h"
#include "Teardown.h"
#include "TestControls.h"

namespace {

// A radio group after another focusable control; each OnClick logs ItemIndex as it sees it.
class RadioGroup : public FormFixture {
protected:
    RadioGroup() {
        group->SetBounds(10, 40, 240, 120);
        group->SetCaption("Число страниц на листе");
        group->SetItems({"2 ", "4 ", "8 "});
        // Each click logs ItemIndex as read inside the handler, so a logged value shows that
        // ItemIndex had already changed when OnClick ran.
        group->OnClick = [this](TComponent* sender) {
            EXPECT_EQ(sender, group);
            clicks.push_back(group->ItemIndex());
        };
    }
    std::vector<QRadioButton*> Items() const {
        // The items are the view's direct QRadioButton children in child order, and the tests take
        // that order as the item order.
        const auto list = group->View()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        return {list.begin(), list.end()};
    }
    // Using at() makes a wrong index throw instead of reading past the end.
    QRadioButton* Item(int index) const { return Items().at(size_t(index)); }
    // The item the view shows checked, -1 for none.
    int CheckedItem() const {
        const auto items = Items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->isChecked()) return int(i);
        return -1;
    }

    TTracedControl* before = Add<TTracedControl>(nullptr);  // has the focus when the form shows
    TRadioGroup* group = Add<TRadioGroup>();
    std::vector<int> clicks;
};

// Items fill one column top to bottom before the next column starts: five items in two columns put
// 0, 1 and 2 in column 0 and 3 and 4 in column 1.
TEST_F(RadioGroup, ItemsFillTheColumnsOneAfterAnother) {
    struct Cell {
        int column, row;
    };
    struct Row {
        const char* name;
        int items, columns;
        std::vector<Cell> cells;
    };
    const Row rows[] = {
        {"one column", 3, 1, {{0, 0}, {0, 1}, {0, 2}}},
        {"three in three columns", 3, 3, {{0, 0}, {1, 0}, {2, 0}}},
        {"five in two columns", 5, 2, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
    };
    Form->Show();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList names;
        for (int i = 0; i < row.items; ++i) names << QString::number(i);
        group->SetItems(names);
        group->SetColumns(row.columns);
        const auto items = Items();
        ASSERT_EQ(items.size(), row.cells.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const QRect a = items[i]->geometry();
            EXPECT_TRUE(group->View()->rect().contains(a)) << i;
            for (size_t j = 0; j < items.size(); ++j) {
                const QRect b = items[j]->geometry();
                const Cell p = row.cells[i], q = row.cells[j];
                // Every pair is compared both ways. Items 2 at (0,2) and 3 at (1,0) give a true
                // left-of check (column 0 < 1) and a false above check (row 2 is not < 0).
                EXPECT_EQ(p.column < q.column, a.left() < b.left()) << i << " left of " << j;
                EXPECT_EQ(p.row < q.row, a.top() < b.top()) << i << " above " << j;
                // No two items may overlap, and each item meets itself.
                EXPECT_EQ(a.intersects(b), i == j) << i << " overlaps " << j;
            }
        }
    }
}

// The rows run in order on one group, and each starts from what the row before left: the repeated
// click on item 2 relies on the row before having chosen 2, and "from none" relies on the rows
// before having left -1.
TEST_F(RadioGroup, OnlyTheUserChoosingAnotherItemRaisesOnClickAfterItemIndexChanged) {
    struct Row {
        const char* name;
        std::function<void()> act;
        int index;
        std::vector<int> clicks;
    };
    const auto click = [this](int i) {
        return [this, i] {
            // x = 8 at half the height lands on the item's indicator.
            QTest::mouseClick(Item(i), Qt::LeftButton, {}, {8, Item(i)->height() / 2});
        };
    };
    // Right of its short text, but still inside its cell.
    const auto clickBeside = [this](int i) {
        return [this, i] {
            // Three pixels from the right edge and near the top lies past the short text but still
            // inside the item.
            QTest::mouseClick(Item(i), Qt::LeftButton, {}, {Item(i)->width() - 3, 5});
        };
    };
    // SetItemIndex changes the choice in code, so those rows expect no OnClick entry.
    const auto set = [this](int i) { return [this, i] { group->SetItemIndex(i); }; };
    const Row rows[] = {
        {"set in code", set(1), 1, {}},
        {"the user chooses another", click(2), 2, {2}},
        {"the user chooses the chosen one", click(2), 2, {}},
        {"set to none in code", set(-1), -1, {}},
        {"set out of range in code", set(3), -1, {}},
        {"the user chooses from none", click(0), 0, {0}},
        {"the user clicks beside the text of another", clickBeside(1), 1, {1}},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clicks.clear();
        row.act();
        EXPECT_EQ(group->ItemIndex(), row.index);
        EXPECT_EQ(CheckedItem(), row.index);
        EXPECT_EQ(clicks, row.clicks);
    }
}

// From item 0, Down gives 1, Down gives 2 and Up gives 1, and each step logs a click; the focus
// follows the checked item while the group still counts as focused.
TEST_F(RadioGroup, ArrowKeysChooseTheNextItem) {
    group->SetItemIndex(0);
    ShowActive();
    group->SetFocus();
    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(clicks, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(CheckedItem(), 1);
    EXPECT_EQ(QApplication::focusWidget(), Item(1));
    EXPECT_TRUE(group->Focused());
}

// Taking the focus moves it to the checked item, or to item 0 when none is checked, and leaves
// ItemIndex as it was.
TEST_F(RadioGroup, TakingTheFocusFocusesTheCheckedItem) {
    struct Row {
        const char* name;
        int index;
        std::function<void()> enter;
        int focused;
    };
    const auto tab = [this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    const Row rows[] = {
        {"Tab to the third checked", 2, tab, 2},
        {"SetFocus with the second checked", 1, [this] { group->SetFocus(); }, 1},
        {"Tab with none checked", -1, tab, 0},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        group->SetItemIndex(row.index);
        // The focus is sent back to `before` first, so Tab from it lands on the group.
        before->SetFocus();
        row.enter();
        EXPECT_TRUE(group->Focused());
        EXPECT_EQ(QApplication::focusWidget(), Item(row.focused));
        EXPECT_EQ(group->ItemIndex(), row.index) << "taking the focus chooses nothing";
    }
}

// Changing the colour and the hint is expected to leave the focused item and the check in place,
// and Down still chooses the next item and logs one click.
TEST_F(RadioGroup, RestylingTheGroupKeepsTheFocusedItem) {
    group->SetItemIndex(1);
    ShowActive();
    group->SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), Item(1));
    group->SetColor(clWhite);
    group->SetHint("Сколько страниц");
    EXPECT_EQ(QApplication::focusWidget(), Item(1));
    EXPECT_EQ(CheckedItem(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(RadioGroup, AnItemsOwnClickMayReplaceTheItems) {
    // The handler renames the items while Qt is still inside the click of the old one.
    struct Row {
        const char* name;
        std::function<void()> choose;
    };
    const Row rows[] = {
        {"by the arrow key", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); }},
        {"by the mouse",
         [this] {
             QTest::mouseClick(Item(2), Qt::LeftButton, {}, {8, Item(2)->height() / 2});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        group->SetItems({"2 ", "4 ", "8 "});
        group->SetItemIndex(1);
        // This handler replaces the constructor's one, so these rows log no clicks.
        group->OnClick = [this](TComponent*) { group->SetItems({"2 стр.", "4 стр.", "8 стр."}); };
        ShowActive();
        group->SetFocus();
        row.choose();
        // Deferred deletes run first, so the old items no longer count among the children.
        RunDeferredDeletes();
        ASSERT_EQ(Items().size(), 3u) << "the old items are gone, the new ones are there";
        EXPECT_EQ(Item(2)->text(), "8 стр.");
        // The choice of item 2 carries over to the new items, and so does the focus.
        EXPECT_EQ(group->ItemIndex(), 2);
        EXPECT_EQ(CheckedItem(), 2);
        EXPECT_TRUE(group->Focused());
        EXPECT_EQ(QApplication::focusWidget(), Item(2)) << "the focus is on the new item";
    }
}

TEST_F(RadioGroup, TheCaptionStandsOnTheFramesTopLineAtTheLeftAndTheItemsInsideTheFrame) {
    struct Row {
        const char* name;
        int width, height, columns;
    };
    const Row rows[] = {
        {"the main window's, three in a row", 178, 34, 3},
        {"one column, the default size", 185, 105, 1},
        {"two columns", 240, 60, 2},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        group->SetBounds(10, 40, row.width, row.height);
        group->SetColumns(row.columns);
        const QImage look = group->View()->grab().toImage();
        // A pixel at half the width and 4 above the bottom edge lies inside the frame and must be
        // the button face colour, which the scan below then compares against.
        const QRgb face = look.pixel(row.width / 2, row.height - 4);
        ASSERT_EQ(face, Rgb(clBtnFace));
        // The frame, as a column near its right edge crosses it: its top and bottom lines.
        int top = -1, bottom = -1;
        // The scan goes down the column 3 pixels from the right edge; the first and last pixels
        // that differ from the face give the frame's top and bottom lines. With a height of 34,
        // the bottom must be row 33.
        for (int y = 0; y < row.height; ++y) {
            if (look.pixel(row.width - 3, y) == face) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        ASSERT_GE(top, 0) << "a frame is drawn";
        EXPECT_EQ(bottom, row.height - 1) << "down to the bottom edge";
        // The caption runs through the top line, above it and below it, from near the left.
        const QRect above = InkBox(look, face, {0, top});
        // Inside the frame's sides.
        const QRect below = InkBox(look.copy(2, 0, row.width - 6, row.height), face,
                                   {top + 2, top + 6})
                                .translated(2, 0);
        EXPECT_FALSE(above.isEmpty()) << "the caption reaches above the top line";
        // The caption must start between 4 and 12 pixels from the left edge.
        EXPECT_GE(above.left(), 4);
        EXPECT_LE(above.left(), 12);
        EXPECT_FALSE(below.isEmpty()) << "and below it";
        // The box below the line must lie within the box above it, give or take a pixel, so both
        // boxes belong to the same caption.
        EXPECT_GE(below.left(), above.left() - 1);
        EXPECT_LE(below.right(), above.right() + 1);
        // Each item lies inside the frame: below the top line, above the bottom line, and within
        // the sides.
        for (QRadioButton* item : Items()) {
            const QRect cell = item->geometry();
            EXPECT_GT(cell.top(), top + 1) << "below the top line";
            EXPECT_LT(cell.bottom(), bottom - 1) << "above the bottom line";
            EXPECT_GE(cell.left(), 2);
            EXPECT_LE(cell.right(), row.width - 3);
        }
    }
}

TEST_F(RadioGroup, TabAndShiftTabMarkTheFocusOnTheCheckedItem) {
    auto* after = Add<TTracedControl>(nullptr);
    after->SetBounds(10, 170, 40, 20);
    struct Row {
        const char* name;
        TWinControl* from;
        Qt::Key key;
    };
    const Row rows[] = {
        {"Tab from the control before", before, Qt::Key_Tab},
        {"Shift+Tab from the control after", after, Qt::Key_Backtab},
    };
    group->SetItemIndex(1);
    ShowActive();
    before->SetFocus();
    // The snapshot is taken while `before` holds the focus, so it shows item 1 without the focus
    // mark.
    const QImage unfocused = Item(1)->grab().toImage();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.from->SetFocus();
        // As a window that has seen no move of the focus by the keyboard yet.
        Form->View()->setAttribute(Qt::WA_KeyboardFocusChange, false);
        QTest::keyClick(QApplication::focusWidget(), row.key);
        ASSERT_EQ(QApplication::focusWidget(), Item(1));
        // The item must look different from the unfocused snapshot, which shows that the focus is
        // marked.
        EXPECT_NE(Item(1)->grab().toImage(), unfocused) << "the item shows the focus";
    }
}

}  // namespace
