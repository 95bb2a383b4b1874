// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program as it starts (the main window shown and active, the reprint window made hidden),
// with a way to act inside the reprint window's modal showing.
#include <QTimer>
#include <functional>

#include "Defect.h"
#include "MainFixture.h"

class ReprintWindow : public MainWindow {
protected:
    ReprintWindow() {
        application.CreateForm(DefectForm);
        reprint = DefectForm;
    }
    ~ReprintWindow() override { DefectForm = nullptr; }

    // Plans a booklet in the main window: an item of the pages-per-side choice, then a count.
    void Plan(const char* count, int item) {
        if (item != form->RadioGroup1->ItemIndex()) ChoosePagesPerSide(item);
        TypeCount(QString::fromLatin1(count));
    }

    // Presses the reprint button and runs `act` once the window is up and active. A window that
    // `act` leaves open is closed afterwards; a showing that never ends fails the test.
    void WhileOpen(const std::function<void()>& act) {
        QObject scope;
        bool acted = false;
        QTimer::singleShot(0, &scope, [&] {
            EXPECT_TRUE(reprint->Modal());
            EXPECT_TRUE(QTest::qWaitForWindowActive(reprint->View()));
            act();
            acted = true;
            if (reprint->Modal()) reprint->Close();
        });
        QTimer::singleShot(10000, &scope, [&] {
            ADD_FAILURE() << "the reprint window never closed";
            reprint->Close();
        });
        QTest::mouseClick(form->BitBtn1->View(), Qt::LeftButton);
        EXPECT_TRUE(acted);
        EXPECT_FALSE(reprint->Visible());
        // The window system hands the activation back in its own time; the keys of the next
        // step must find the main window active.
        if (!application.Terminated()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(form->View()))
                << "the main window is active again";
        }
    }

    static QWidget* Focus() { return QApplication::focusWidget(); }
    static void Type(const QString& keys) { QTest::keyClicks(Focus(), keys); }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focus(), key, modifiers);
    }
    QToolButton* ReprintCopyButton() const { return CopyButton(reprint->Edit1); }

    TDefectForm* reprint = nullptr;
};
