// SPDX-License-Identifier: GPL-3.0-or-later
#include "StackOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "OpenedPdf.h"
#include "PrintTexts.h"
#include "WrappedText.h"

namespace {

// Joins `count` to the noun form that CountWord picks for it from the three given forms.
QString Signatures(int count) {
    return QString::fromUtf8("%1 %2").arg(count).arg(
        CountWord(count, "тетрадь", "тетради", "тетрадей"));
}

// A WrappedText with the given object name and a fixed room of `lines` lines, returned as a QLabel
// to fit the members it fills.
QLabel* Explanation(const char* name, int lines) { return new WrappedText(name, lines); }

}  // namespace

// Returns 0, which the signature box shows as one signature, up to ThickBookletSheets sheets.
// Above that it takes the fewest signatures that stay within the limit and spreads the sheets
// evenly over them. For 45 sheets: (45+19)/20 = 3 signatures, then (45+2)/3 = 15 sheets each. For
// 21 sheets: 2 signatures of (21+1)/2 = 11, so the last holds 10.
int SuggestedSignature(int sheets) {
    if (sheets <= ThickBookletSheets) return 0;
    // Rounds up, so that no signature holds more than ThickBookletSheets.
    const int signatures = (sheets + ThickBookletSheets - 1) / ThickBookletSheets;
    // Rounds up again, so that only the last signature can come out shorter, and by less than one
    // signature's worth. For 41 sheets: 3 signatures of 14, the last 13.
    return (sheets + signatures - 1) / signatures;
}

// Pluralises through SheetCount and Signatures. With one signature the shorter form is used, since
// there is no last signature to name.
QString SignaturesText(const runfiles::Stack& stack) {
    QString text =
        stack.signatures == 1
            ? QString::fromUtf8("одна тетрадь: %1").arg(SheetCount(stack.sheetsPerSignature))
            : QString::fromUtf8("%1 по %2")
                  .arg(Signatures(stack.signatures), SheetCount(stack.sheetsPerSignature));
    // The last signature is named only when it differs from the others.
    if (stack.signatures > 1 && stack.lastSignatureSheets != stack.sheetsPerSignature)
        text += QString::fromUtf8(", в последней %1").arg(SheetCount(stack.lastSignatureSheets));
    // With several copies the total is stack.sheets, which counts the sheets of every copy, not
    // plan.sheets.
    if (stack.copies > 1)
        text += QString::fromUtf8("; %1 экз., всего %2")
                    .arg(stack.copies)
                    .arg(SheetCount(stack.sheets));
    return text;
}

// `sheet` counts from 1 across all copies. Out-of-range sheets give an empty text, just as one
// signature printed once does. The divisions rely on plan.sheets and sheetsPerSignature being
// above zero.
QString SheetPlace(const runfiles::Stack& stack, int sheet) {
    if ((stack.signatures == 1 && stack.copies == 1) || sheet < 1 || sheet > stack.sheets)
        return {};
    const int copySheets = stack.plan.sheets;
    // Position within its own copy, from 0. Example: plan.sheets 20, 8 sheets per signature, 3
    // signatures (last 4), 2 copies. Sheet 29 gives inCopy 8, so signature 8/8+1 = 2, its sheet
    // 8%8+1 = 1 of 8, copy 28/20+1 = 2.
    const int inCopy = (sheet - 1) % copySheets;
    const int signature = inCopy / stack.sheetsPerSignature + 1;
    // Only the last signature can be shorter, so its own count is shown for it.
    const int sheets =
        signature == stack.signatures ? stack.lastSignatureSheets : stack.sheetsPerSignature;
    QString place = QString::fromUtf8("тетрадь %1 из %2, её лист %3 из %4")
                        .arg(signature)
                        .arg(stack.signatures)
                        .arg(inCopy % stack.sheetsPerSignature + 1)
                        .arg(sheets);
    if (stack.copies > 1)
        place += QString::fromUtf8(", экземпляр %1 из %2")
                     .arg((sheet - 1) / copySheets + 1)
                     .arg(stack.copies);
    return place;
}

// Builds the boxes, lays them out under a one-line header and wires them. Each box change goes to
// choose(), and each change of the OpenedPdf comes back through refresh(). The final refresh()
// fills the boxes from the PDF's current stack.
StackOptions::StackOptions(OpenedPdf& pdf, QWidget* parent) : QWidget(parent), m_pdf(pdf) {
    m_signature = new QSpinBox;
    m_signature->setObjectName(QStringLiteral("signature"));
    // Qt shows this text in place of the minimum value. Here that is 0, meaning no split into
    // signatures; the range is set in refresh().
    m_signature->setSpecialValueText(QString::fromUtf8("одна тетрадь"));
    m_signature->setSuffix(QString::fromUtf8(" л."));
    m_signatures = Explanation("signatures", 2);
    m_signatures->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_suggestion = Explanation("thickSuggestion", 3);
    m_suggestion->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    m_suggest = new QPushButton;
    m_suggest->setObjectName(QStringLiteral("applySuggestion"));

    m_creep = new QDoubleSpinBox;
    m_creep->setObjectName(QStringLiteral("creep"));
    // Creep in millimetres from 0 to 1, in steps of 0.05.
    m_creep->setRange(0, 1);
    m_creep->setDecimals(2);
    m_creep->setSingleStep(0.05);
    m_creep->setSuffix(QString::fromUtf8(" мм"));
    auto* creepWhy = Explanation("creepExplanation", 4);
    creepWhy->setText(QString::fromUtf8(
        "Укажите толщину бумаги (обычно 0,1 мм): страницы внутренних листов тетради сдвинутся "
        "к сгибу, чтобы обрезка не срезала поля."));

    m_copies = new QSpinBox;
    m_copies->setObjectName(QStringLiteral("copies"));
    // Copies start at 1; 0 is not offered.
    m_copies->setRange(1, MostCopies);

    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("sheetPaper"));
    // Each item carries its runfiles::Paper as an int. choose() casts it back, and refresh() finds
    // the item by it.
    m_paper->addItem(QString::fromUtf8("как у первой страницы"),
                     static_cast<int>(runfiles::Paper::FirstPage));
    for (runfiles::Paper paper : {runfiles::Paper::A5, runfiles::Paper::A4, runfiles::Paper::A3,
                                  runfiles::Paper::Letter, runfiles::Paper::Legal}) {
        QString name = QString::fromLatin1(runfiles::PaperName(paper));
        // Only the first letter of the library's name is upper-cased for the list.
        name[0] = name[0].toUpper();
        m_paper->addItem(name, static_cast<int>(paper));
    }

    // Every change redraws the picture: a number counts once typed in full, not per keystroke.
    for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(m_signature),
                                  static_cast<QAbstractSpinBox*>(m_creep),
                                  static_cast<QAbstractSpinBox*>(m_copies)})
        box->setKeyboardTracking(false);

    // The & marks the letter that, with Alt, toggles the box.
    m_twoSided = new QCheckBox(QString::fromUtf8("Дв&усторонняя печать одним заданием"));
    m_twoSided->setObjectName(QStringLiteral("twoSided"));
    m_twoSidedNote = Explanation("twoSidedNote", 2);

    // One line until opened: the section shares its column with the sheet's picture, on a small
    // screen too. A booklet too thick to fold says so on that line.
    m_open = new QToolButton;
    m_open->setObjectName(QStringLiteral("stackChoices"));
    m_open->setText(QString::fromUtf8("Тетра&ди, экземпляры, бумага"));
    m_open->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_open->setArrowType(Qt::RightArrow);
    m_open->setCheckable(true);
    m_open->setAutoRaise(true);
    // Hidden until m_open is checked; the toggled handler below shows it.
    auto* details = new QWidget;
    details->hide();
    auto* grid = new QGridLayout(details);
    grid->setContentsMargins(0, 0, 0, 0);
    // One choice a line, so that the column stays narrow enough for a small screen, with the
    // paper's longest name in full.
    m_paper->setMinimumWidth(m_paper->sizeHint().width());
    // Puts a caption and its control on a new row. The caption is the control's buddy, so the
    // caption's & letter moves focus to the control.
    const auto addChoice = [grid](const char* caption, QWidget* control) {
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setBuddy(control);
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
    };
    addChoice("Т&етради по:", m_signature);
    addChoice("&Экземпляров:", m_copies);
    addChoice("&Сдвиг к сгибу:", m_creep);
    // The creep's explanation spans both columns, right under the creep row.
    grid->addWidget(creepWhy, grid->rowCount(), 0, 1, 2);
    addChoice("Бу&мага:", m_paper);
    grid->addWidget(m_twoSided, grid->rowCount(), 0, 1, 2);
    grid->addWidget(m_twoSidedNote, grid->rowCount(), 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* header = new QHBoxLayout;
    header->addWidget(m_open);
    header->addWidget(m_signatures, 1);
    auto* suggestion = new QHBoxLayout;
    suggestion->addWidget(m_suggestion, 1);
    suggestion->addWidget(m_suggest);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(header);
    column->addLayout(suggestion);
    column->addWidget(details);
    column->addStretch();  // any room more goes below the choices, not between them
    // `opening` is emitted before the details are shown or hidden. Receivers therefore still see
    // the section at its former size.
    connect(m_open, &QToolButton::toggled, this, [this, details](bool open) {
        m_open->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        emit opening(open);
        details->setVisible(open);
    });

    // Any one box's change sends all five values together, through choose().
    connect(m_signature, &QSpinBox::valueChanged, this, &StackOptions::choose);
    connect(m_creep, &QDoubleSpinBox::valueChanged, this, &StackOptions::choose);
    connect(m_copies, &QSpinBox::valueChanged, this, &StackOptions::choose);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &StackOptions::choose);
    connect(m_twoSided, &QCheckBox::toggled, this, &StackOptions::choose);
    // Setting the box fires valueChanged, which calls choose(), so the button needs no call of its
    // own. It does nothing while no PDF is open.
    connect(m_suggest, &QPushButton::clicked, this, [this] {
        if (m_pdf.isOpen()) m_signature->setValue(SuggestedSignature(m_pdf.plan().sheets));
    });
    // Every change of the PDF or its stack rewrites the boxes.
    connect(&pdf, &OpenedPdf::changed, this, &StackOptions::refresh);
    refresh();
}

// QAbstractButton emits toggled only on a real change, so opening an open section does nothing.
void StackOptions::setOpen(bool open) { m_open->setChecked(open); }

// The two-sided box and its note depend on this, so the boxes are redrawn at once.
void StackOptions::setPrinterTwoSided(bool twoSided) {
    m_printerTwoSided = twoSided;
    refresh();
}

// Reads every box, not just the one that changed, and hands the whole choice to the OpenedPdf. The
// paper comes from the chosen item's data.
void StackOptions::choose() {
    OpenedPdf::StackChoice choice;
    choice.signature = m_signature->value();
    choice.copies = m_copies->value();
    choice.creep = m_creep->value();
    choice.paper = static_cast<runfiles::Paper>(m_paper->currentData().toInt());
    choice.twoSided = m_twoSided->isChecked();
    m_pdf.setStackChoice(choice);
}

void StackOptions::refresh() {
    // 0 while no PDF is open. This disables the signature box and hides both the summary and the
    // warning.
    const int sheets = m_pdf.isOpen() ? m_pdf.plan().sheets : 0;
    {
        // The boxes show the stack, whoever chose it (a print resumed brings its own); only the
        // user's own change of a box changes the stack.
        const QSignalBlocker quietSignature(m_signature), quietCreep(m_creep),
            quietCopies(m_copies), quietPaper(m_paper), quietTwoSided(m_twoSided);
        // Signature is read from the PDF's options for sheet output, the other boxes from the
        // stored choice.
        const OpenedPdf::StackChoice& chosen = m_pdf.stackChoice();
        // The range is set before the value, since QSpinBox would clamp the new value to the old
        // range.
        m_signature->setRange(0, sheets);
        m_signature->setValue(m_pdf.options(runfiles::Output::Sheets).signature);
        m_creep->setValue(chosen.creep);
        m_copies->setValue(chosen.copies);
        m_paper->setCurrentIndex(m_paper->findData(static_cast<int>(chosen.paper)));
        m_twoSided->setChecked(chosen.twoSided);
    }
    // With 0 or 1 sheet there is nothing to split.
    m_signature->setEnabled(sheets > 1);
    m_signatures->setText(sheets > 0 ? SignaturesText(m_pdf.stack()) : QString());
    m_signatures->setToolTip(m_signatures->text());
    const int suggested = SuggestedSignature(sheets);
    // The warning appears only for a booklet over ThickBookletSheets that is still one signature.
    // Choosing any split hides it on the next refresh.
    const bool thick = suggested > 0 && m_signature->value() == 0;
    m_suggestion->setText(
        thick ? QString::fromUtf8("В одной тетради %1 — больше %2: её трудно сложить, "
                                  "разделите на тетради.")
                    .arg(SheetCount(sheets))
                    .arg(ThickBookletSheets)
              : QString());
    m_suggestion->setVisible(thick);
    // The button's text is kept current even while hidden, so it is right as soon as it shows.
    m_suggest->setText(QString::fromUtf8("Тетр&ади по %1").arg(SheetCount(suggested)));
    m_suggest->setVisible(thick);

    // The manual way needs no word; a printer that cannot print both sides says so.
    m_twoSided->setEnabled(m_printerTwoSided);
    m_twoSidedNote->setText(
        m_printerTwoSided
            ? QString::fromUtf8("Принтер печатает обе стороны сам: стопку не перекладывать.")
            : QString::fromUtf8("Недоступна: принтер печатает только на одной стороне."));
}
