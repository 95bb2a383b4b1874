// SPDX-License-Identifier: GPL-3.0-or-later
// Enter presses the form's default button, unless the focused control takes Enter itself.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "Button.h"
#include "Edit.h"
#include "TestControls.h"

namespace {

using Clicks = std::vector<std::string>;

// An edit with an Enter key of its own, as an edit that refuses Enter with a beep has.
class TEnterEdit : public TEdit {
public:
    using TEdit::TEdit;
    // Counts the Enter keys the edit has swallowed.
    int Enters = 0;

protected:
    bool ViewEvent(QObject* watched, QEvent* event) override {
        // Returning true for Return or keypad Enter consumes the key, so the form never sees it.
        // Every other event goes to TEdit.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ++Enters;
                return true;
            }
        }
        return TEdit::ViewEvent(watched, event);
    }
};

class DefaultButton : public FormFixture {
protected:
    DefaultButton() {
        // Stacks the four controls 30 pixels apart, each 25 high.
        int top = 10;
        for (auto [control, name] : {std::pair<TWinControl*, const char*>{edit, "edit"},
                                     {own, "own"},
                                     {panel, "panel"},
                                     {other, "other"}}) {
            control->SetName(name);
            control->SetBounds(10, top, 90, 25);
            top += 30;
        }
        // ok is owned by the form but parented to the panel, so hiding the panel hides it as well.
        ok->SetParent(panel);
        ok->SetName("ok");
        ok->SetBounds(0, 0, 75, 25);
        ok->SetDefault(true);
        // Both buttons log their name on click, so a row can tell which button Enter pressed.
        for (TButton* button : {ok, other})
            button->OnClick = [this](TComponent* sender) {
                clicks.push_back(sender->Name().toStdString());
            };
    }
    void PressEnter(Qt::Key key = Qt::Key_Return) {
        // Keypad Enter is sent with KeypadModifier, as a real keypad key carries it.
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }

    TEdit* edit = Add<TEdit>();
    TEnterEdit* own = Add<TEnterEdit>();
    TTracedControl* panel = Add<TTracedControl>(nullptr);  // holds the default button
    TButton* other = Add<TButton>();
    TButton* ok = new TButton(Form.get());
    Clicks clicks;
};

TEST_F(DefaultButton, EnterPressesItUnlessTheFocusedControlTakesEnterItself) {
    struct Row {
        const char* name;
        TWinControl* focus;
        Qt::Key key;
        Clicks pressed;
    };
    // On another button, Enter presses that button rather than the default one. In the edit that
    // takes Enter, no button is pressed and the edit counts the key.
    const Row rows[] = {
        {"Enter in an edit", edit, Qt::Key_Return, {"ok"}},
        {"keypad Enter in an edit", edit, Qt::Key_Enter, {"ok"}},
        {"Enter on another button, which presses itself", other, Qt::Key_Return, {"other"}},
        {"Enter on the default button", ok, Qt::Key_Return, {"ok"}},
        {"Enter in an edit that takes it", own, Qt::Key_Return, {}},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.focus->SetFocus();
        clicks.clear();
        PressEnter(row.key);
        EXPECT_EQ(clicks, row.pressed);
    }
    // Only the row that focused that edit reached it.
    EXPECT_EQ(own->Enters, 1);
}

TEST_F(DefaultButton, EnterPressesNoButtonWhenTheDefaultOneCannotBePressed) {
    struct Row {
        const char* name;
        std::function<void()> setup;
    };
    const Row rows[] = {
        {"none is the default", [this] { ok->SetDefault(false); }},
        {"the default button is disabled", [this] { ok->SetEnabled(false); }},
        {"the default button is hidden", [this] { ok->Hide(); }},
        {"its parent is hidden", [this] { panel->Hide(); }},
    };
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row first restores the default, enabled, visible state, since the previous row's
        // setup would otherwise carry over. It then breaks a single condition.
        ok->SetDefault(true);
        ok->SetEnabled(true);
        ok->Show();
        panel->Show();
        row.setup();
        edit->SetFocus();
        clicks.clear();
        PressEnter();
        EXPECT_EQ(clicks, Clicks{});
    }
}

}  // namespace
