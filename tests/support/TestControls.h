// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small controls for exercising the layer: a windowed control that logs what reaches its own
// window procedure, and a form fixture shown on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "Forms.h"
#include "MessageTrace.h"

// Pastes `text` into a view the way the user does: through the clipboard and Ctrl+V.
inline void PasteInto(QWidget* view, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
}

class TTracedControl : public TWinControl {
public:
    TTracedControl(TComponent* owner, Trace* trace, int id = 0)
        : TWinControl(owner), FTrace(trace), FId(id) {
        SetTabStop(true);
        SetBounds(0, 0, 40, 20);
    }

protected:
    void WndProc(TMessage& message) override {
        if (FTrace) FTrace->push_back({FId, message.Msg});
        TWinControl::WndProc(message);
    }
    QWidget* CreateView(QWidget* parentView) override {
        QWidget* view = TWinControl::CreateView(parentView);
        view->setFocusPolicy(Qt::StrongFocus);
        return view;
    }

private:
    Trace* FTrace;
    int FId;
};

class FormFixture : public testing::Test {
protected:
    FormFixture() : Form(new TForm(nullptr)) { Form->SetClientSize(300, 200); }
    // Shows the form and waits until it is the active window, so that clicks move the focus.
    void ShowActive() {
        Form->Show();
        QApplication::setActiveWindow(Form->View());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form->View()));
    }
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto* control = new T(Form.get(), std::forward<Args>(args)...);
        control->SetParent(Form.get());
        return control;
    }

    Trace seen;  // declared first: outlives the form, whose controls log into it to the end
    TOwned<TForm> Form;
};
