// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stack beyond one booklet: signatures for a booklet too thick to fold, the creep, copies,
// the sheets' paper, and both sides at once on a printer that prints them. Saving and printing
// take them from the OpenedPdf, which this section sets.
#include <QString>
#include <QWidget>

#include "runfiles.h"

class OpenedPdf;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

// The most copies of a stack.
inline constexpr int MostCopies = 999;

// Above this many sheets of ordinary paper one booklet is too thick to fold well.
inline constexpr int ThickBookletSheets = 20;

// The signature size offered for a booklet of `sheets`: as few signatures as fold, as even as
// they can be.
int SuggestedSignature(int sheets);

// "2 тетради: по 8 листов, последняя 4": the signatures of one copy, and the copies.
QString SignaturesText(const runfiles::Stack& stack);

// Where sheet `sheet` (1..stack.sheets) of the stack belongs: "тетрадь 2 из 3, её лист 5 из 8,
// экземпляр 2 из 2"; empty for one booklet printed once.
QString SheetPlace(const runfiles::Stack& stack, int sheet);

class StackOptions : public QWidget {
    Q_OBJECT

public:
    explicit StackOptions(OpenedPdf& pdf, QWidget* parent = nullptr);
    // Shows the choices, or only the line that sums them up.
    void setOpen(bool open);

    // The printer chosen for printing prints both sides itself, or not.
    void setPrinterTwoSided(bool twoSided);

signals:
    // The choices are about to be shown, or hidden again: the section has its former size still.
    void opening(bool open);

private:
    void refresh();
    void choose();

    OpenedPdf& m_pdf;
    QToolButton* m_open;  // shows the choices
    QSpinBox* m_signature;
    QLabel* m_signatures;
    QLabel* m_suggestion;
    QPushButton* m_suggest;
    QDoubleSpinBox* m_creep;
    QSpinBox* m_copies;
    QComboBox* m_paper;
    QCheckBox* m_twoSided;
    QLabel* m_twoSidedNote;  // what the box means on the printer chosen
    bool m_printerTwoSided = false;
};
