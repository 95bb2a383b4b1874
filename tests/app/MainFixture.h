// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the program starts it, shown and active on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "Main.h"
#include "QStringPrinting.h"

class MainWindow : public testing::Test {
protected:
    MainWindow() {
        application.CreateForm(Form1);
        form = Form1;
        form->Show();
        QApplication::setActiveWindow(form->View());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form->View()));
    }
    ~MainWindow() override { Form1 = nullptr; }

    QLineEdit* CountEdit() const { return static_cast<QLineEdit*>(form->RxCalcEdit1->View()); }
    static QToolButton* CopyButton(TComboEdit* edit) {
        return edit->View()->findChild<QToolButton*>();
    }
    QRadioButton* PagesPerSide(int index) const {
        return form->RadioGroup1->View()->findChildren<QRadioButton*>().at(index);
    }
    void TypeCount(const QString& keys) {
        form->RxCalcEdit1->SetFocus();
        QTest::keyClicks(CountEdit(), keys);
    }
    void ChoosePagesPerSide(int index) { QTest::mouseClick(PagesPerSide(index), Qt::LeftButton); }
    // Fills the clipboard with a marker, so that "nothing copied" can be seen.
    static void MarkClipboard() { QGuiApplication::clipboard()->setText(QStringLiteral("marker")); }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    static QString Caption(const TControl* control) { return control->Caption(); }

    TApplication application;
    TForm1* form = nullptr;
};
