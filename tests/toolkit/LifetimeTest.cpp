// SPDX-License-Identifier: GPL-3.0-or-later
// Who may destroy a component, and what stays sound while it goes: a constructor that throws,
// a handler that frees its own sender or form, a teardown entered again, children that come
// and go while a parent walks them.
#include <gtest/gtest.h>

#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "Bevel.h"
#include "BitBtn.h"
#include "CalcEdit.h"
#include "Edit.h"
#include "Image.h"
#include "Label.h"
#include "RadioGroup.h"
#include "ShadowLabel.h"
#include "SpinEdit.h"
#include "Teardown.h"

namespace {

// What the failing form below leaves behind for the test to read.
struct TFailingState {
    Trace trace;
    int destroyed = 0;
    bool makeWindow = false;
    HWND window = nullptr;
} failing;

// A form whose layout code fails after it has parented a control (and maybe made its window).
class TFailingForm : public TForm {
public:
    explicit TFailingForm(TComponent* owner) : TForm(owner) {
        auto* control = new TCounted<TTracedControl>(this, &failing.destroyed, &failing.trace, 1);
        control->SetParent(this);
        if (failing.makeWindow) failing.window = Handle();
        throw std::runtime_error("the layout failed");
    }
};

TEST(Lifetime, AFormWhoseConstructorThrowsIsTornDownWhole) {
    struct Row {
        const char* name;
        bool makeWindow;
        Trace heard;
    };
    const Row rows[] = {{"before it made its window", false, {}},
                        {"after it made its window", true, {{1, WM_DESTROY}}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        failing = {};
        failing.makeWindow = row.makeWindow;
        TApplication application;
        TFailingForm* form = nullptr;
        EXPECT_THROW(application.CreateForm(form), std::runtime_error);
        EXPECT_EQ(form, nullptr);
        EXPECT_EQ(application.ComponentCount(), 0);
        EXPECT_EQ(application.MainForm(), nullptr);
        EXPECT_EQ(failing.destroyed, 1);
        EXPECT_FALSE(IsWindow(failing.window));
        EXPECT_EQ(failing.trace, row.heard);
    }
}

// Hooks a control's window and frees the control the first time `msg` has passed through it.
class TFreeingHook {
public:
    TFreeingHook(TWinControl* control, UINT msg) : FWindow(control->Handle()) {
        FEntry = MakeObjectInstance([this, control, msg](TMessage& m) {
            m.Result = CallWindowProcA(FPrevious, FWindow, m.Msg, m.WParam, m.LParam);
            if (m.Msg == msg && !std::exchange(FFired, true)) TComponent::Free(control);
        });
        FPrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongA(FWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FEntry)));
    }
    ~TFreeingHook() { FreeObjectInstance(FEntry); }
    TFreeingHook(const TFreeingHook&) = delete;
    TFreeingHook& operator=(const TFreeingHook&) = delete;

private:
    HWND FWindow;
    WNDPROC FEntry = nullptr;
    WNDPROC FPrevious = nullptr;
    bool FFired = false;
};

TEST_F(FormFixture, AControlFreedFromItsOwnWMDestroyIsTornDownOnce) {
    struct Row {
        const char* name;
        void (*start)(TWinControl*);
    };
    const Row rows[] = {
        {"while it is being freed", [](TWinControl* c) { TComponent::Free(c); }},
        {"while only its window is destroyed", [](TWinControl* c) { c->DestroyHandle(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int destroyed = 0, childDestroyed = 0;
        auto* control = Add<TCounted<TTracedControl>>(&destroyed, &seen, 1);
        auto* child = new TCounted<TTracedControl>(Form.get(), &childDestroyed, &seen, 2);
        child->SetParent(control);
        const HWND window = control->Handle();
        const TFreeingHook hook(control, WM_DESTROY);
        seen.clear();
        row.start(control);
        ExpectTrace(seen, {{1, WM_DESTROY}, {2, WM_DESTROY}});
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(childDestroyed, 1);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(Form->ControlCount(), 0);
        EXPECT_EQ(Form->ComponentCount(), 0);
    }
}

TEST_F(FormFixture, AControlFreedOnTheMessageItsOwnSetterSendsIsNotTouchedAfterIt) {
    struct Row {
        const char* name;
        UINT msg;  // the message on which a hook frees the control
        std::function<void(TWinControl*)> act;
        bool spinEdit;  // else a plain control, focused
    };
    const Row rows[] = {
        {"disabling it", WM_ENABLE, [](TWinControl* c) { c->SetEnabled(false); }, false},
        {"hiding it", WM_WINDOWPOSCHANGED, [](TWinControl* c) { c->Hide(); }, false},
        {"moving a spin edit, which arranges its buttons after the message",
         WM_WINDOWPOSCHANGED, [](TWinControl* c) { c->SetLeft(c->Left() + 5); }, true},
    };
    auto* other = Add<TTracedControl>(&seen, 2);
    other->SetBounds(0, 100, 40, 20);
    ShowActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int destroyed = 0;
        TWinControl* control = row.spinEdit
                                   ? static_cast<TWinControl*>(Add<TCounted<TSpinEdit>>(&destroyed))
                                   : Add<TCounted<TTracedControl>>(&destroyed, &seen, 1);
        control->SetFocus();
        const TFreeingHook hook(control, row.msg);
        row.act(control);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(Form->ControlCount(), 1);
        EXPECT_EQ(Form->FocusedControl(), nullptr);
    }
}

TEST(FreedForm, AFormFreedOnTheMessageThatHidesItIsNotTouchedAfterIt) {
    int destroyed = 0;
    auto* form = new TCounted<TForm>(nullptr, &destroyed);
    auto* control = new TTracedControl(form, nullptr, 1);
    control->SetParent(form);
    form->Show();
    ASSERT_EQ(form->FocusedControl(), control);
    const TFreeingHook hook(form, WM_WINDOWPOSCHANGED);
    form->Hide();
    EXPECT_EQ(destroyed, 1);
}

// A control whose handler frees it, or its form, while Qt is still delivering the event or the
// signal that raised the handler.
class FreeingHandlers : public testing::Test {
protected:
    using TMake = std::function<TWinControl*(TForm* form, int* destroyed, TNotifyEvent handler)>;
    struct Kind {
        const char* name;
        TMake make;  // makes the control on `form` with `handler` bound to the event under test
        // What the user does to raise the handler.
        std::function<void(TWinControl* control)> act;
    };
    static QToolButton* EditButton(TWinControl* edit) {
        return edit->View()->findChild<QToolButton*>();
    }
    template <class T, class Base, class... Args>
    static TMake Counted(TNotifyEvent Base::*event, Args... args) {
        return [=](TForm* form, int* destroyed, TNotifyEvent handler) {
            auto* control = new TCounted<T>(form, destroyed, args...);
            control->*event = std::move(handler);
            return control;
        };
    }
};

TEST_F(FreeingHandlers, AHandlerMayFreeItsSenderOrItsFormWhileQtIsStillDeliveringToIt) {
    const Kind kinds[] = {
        {"OnEnter of a control focused by a click",
         Counted<TTracedControl>(&TWinControl::OnEnter, static_cast<Trace*>(nullptr), 1),
         [](TWinControl* control) { QTest::mouseClick(control->View(), Qt::LeftButton); }},
        {"OnClick of a button", Counted<TButton>(&TControl::OnClick),
         [](TWinControl* button) { QTest::mouseClick(button->View(), Qt::LeftButton); }},
        {"OnClick of a bit button, which has more to do after it",
         Counted<TBitBtn>(&TControl::OnClick),
         [](TWinControl* button) {
             button->SetFocus();
             QTest::keyClick(button->View(), Qt::Key_Space);
         }},
        {"OnChange of an edit the user types into", Counted<TEdit>(&TCustomEdit::OnChange),
         [](TWinControl* edit) {
             edit->SetFocus();
             QTest::keyClick(edit->View(), Qt::Key_X);
         }},
        {"OnButtonClick of a calculator edit", Counted<TRxCalcEdit>(&TComboEdit::OnButtonClick),
         [](TWinControl* edit) { QTest::mouseClick(EditButton(edit), Qt::LeftButton); }},
    };
    for (const Kind& kind : kinds) {
        for (const bool freeTheForm : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (freeTheForm ? ", frees the form" : ""));
            int formDestroyed = 0, destroyed = 0;
            TForm* form = new TCounted<TForm>(nullptr, &formDestroyed);
            form->SetClientSize(300, 200);
            auto* first = new TEdit(form);  // has the focus when the form shows
            first->SetParent(form);
            TWinControl* control = nullptr;
            control = kind.make(form, &destroyed, [&](TComponent*) {
                TComponent::Free(freeTheForm ? static_cast<TComponent*>(form) : control);
            });
            control->SetBounds(10, 40, 120, 25);
            control->SetParent(form);
            form->Show();
            QApplication::setActiveWindow(form->View());
            ASSERT_TRUE(QTest::qWaitForWindowActive(form->View()));
            const QPointer<QWidget> view = control->View();

            kind.act(control);
            RunDeferredDeletes();
            EXPECT_EQ(destroyed, 1);
            EXPECT_EQ(formDestroyed, freeTheForm ? 1 : 0);
            EXPECT_TRUE(view.isNull()) << "the view goes once Qt is done with it";
            if (!freeTheForm) {
                EXPECT_EQ(form->ControlCount(), 1);
                EXPECT_EQ(form->FocusedControl(), nullptr);
                TComponent::Free(form);
            }
        }
    }
}

TEST_F(FormFixture, AControlKeepsNoPartOfAViewThatWent) {
    // Parts are the widgets a control makes inside its view (a radio group's items, an edit's
    // button and calculator); a view that goes takes them along, now or once Qt is done with it.
    auto* group = Add<TRadioGroup>();
    group->SetItems({"one", "two"});
    auto* edit = Add<TRxCalcEdit>();
    edit->SetBounds(0, 120, 120, 25);
    auto* panel = Add<TTracedControl>(nullptr, 9);
    panel->SetBounds(150, 0, 140, 150);
    auto* mover = Add<TButton>();
    mover->SetBounds(150, 160, 75, 25);
    mover->OnClick = [&](TComponent*) { edit->SetParent(panel); };
    ShowActive();

    Form->DestroyHandle();
    group->SetItemIndex(1);  // with no view, nothing to show it on
    Form->HandleNeeded();    // the form is visible: its new window shows at once
    ASSERT_NE(group->View(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form->View()));
    const QList<QRadioButton*> items = group->View()->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[1]->isChecked());

    QTest::mouseClick(mover->View(), Qt::LeftButton);  // the move happens while Qt delivers
    RunDeferredDeletes();
    ASSERT_EQ(edit->View()->parentWidget(), panel->View());
    const auto* button = edit->View()->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr) << "the moved edit has its button again";
    EXPECT_TRUE(button->isVisible());
    QTest::mouseClick(const_cast<QToolButton*>(button), Qt::LeftButton);
    ASSERT_NE(edit->CalculatorPopup(), nullptr);
    EXPECT_EQ(edit->CalculatorPopup()->parentWidget(), edit->View());
    edit->CalculatorPopup()->close();
}

using Heard = std::map<int, int>;  // child id -> times it heard its parent pass something down

// A child that notes what its parent passes down (a font, a colour, the end of its window) and
// the first time runs OnReact, which may change its parent's list of children.
class TReactingChild : public TWinControl {
public:
    TReactingChild(TComponent* owner, Heard* heard, int id)
        : TWinControl(owner), FHeard(heard), FId(id) {}
    std::function<void()> OnReact;

protected:
    void FontChanged() override {
        TWinControl::FontChanged();
        Hear();
    }
    void ColorChanged() override {
        TWinControl::ColorChanged();
        Hear();
    }
    void WMDestroy(TMessage&) override { Hear(); }

private:
    void Hear() {
        ++(*FHeard)[FId];
        if (std::function<void()> react = std::exchange(OnReact, nullptr)) react();
    }

    Heard* FHeard;
    int FId;
};

TEST_F(FormFixture, AParentWalkingItsChildrenCopesWithHandlersThatChangeThem) {
    struct Walk {
        const char* name;
        void (*run)(TWinControl* panel);
    };
    const Walk walks[] = {
        {"font", [](TWinControl* panel) { panel->Font().SetSize(panel->Font().Size() + 4); }},
        {"colour", [](TWinControl* panel) { panel->SetColor(clTeal); }},
        {"window", [](TWinControl* panel) { panel->DestroyHandle(); }},
    };
    struct Change {
        const char* name;
        int freed;  // the child the first one frees, or 0 to parent a new child 4 instead
    };
    const Change changes[] = {
        {"frees the next child", 2}, {"frees the last child", 3}, {"parents a new child", 0}};
    for (const Walk& walk : walks) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(walk.name) + ", " + change.name);
            Heard heard;
            auto* panel = Add<TTracedControl>(nullptr, 9);
            TReactingChild* children[4] = {};
            for (int id = 1; id <= 3; ++id) {
                children[id] = new TReactingChild(Form.get(), &heard, id);
                children[id]->SetParent(panel);
            }
            Form->HandleNeeded();
            heard.clear();
            children[1]->OnReact = [&] {
                if (change.freed) {
                    TComponent::Free(children[change.freed]);
                } else {
                    auto* late = new TReactingChild(Form.get(), &heard, 4);
                    late->SetParent(panel);
                }
            };
            walk.run(panel);
            // Each child hears once: a freed one hears only the end of its own window, and a
            // new one what joining gave it (a window that is going takes no new ones).
            const bool window = walk.run == walks[2].run;
            Heard expected{{1, 1}, {2, 1}, {3, 1}};
            if (!change.freed && !window) expected[4] = 1;
            EXPECT_EQ(heard, expected);
            TComponent::Free(panel);
            EXPECT_EQ(Form->ComponentCount(), 0);
        }
    }
}

// Every component class of the layer: a bare delete must not compile, so only Free and TOwned
// destroy them. The application object is the root and may live on the stack.
template <class... T>
constexpr bool NoneDestructible = (!std::is_destructible_v<T> && ...);
static_assert(NoneDestructible<TComponent, TControl, TGraphicControl, TWinControl, TCustomForm,
                               TForm, TButton, TBitBtn, TCustomEdit, TEdit, TComboEdit, TRxCalcEdit,
                               TCustomLabel, TLabel, TRxLabel, TBevel, TImage, TRadioGroup>);
static_assert(std::is_destructible_v<TApplication>);

}  // namespace
