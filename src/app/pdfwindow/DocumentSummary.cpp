// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentSummary.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>

#include "OpenedPdf.h"
#include "PdfWindowInterface.h"
#include "PrintTexts.h"
#include "WrappedText.h"

namespace {

// Adds a captioned row to `form` with a selectable label named `name`, and returns the label so
// that refresh() can fill it.
QLabel* AddRow(QFormLayout* form, const char* caption, const char* name) {
    auto* value = new QLabel;
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setMinimumWidth(1);  // a long file name is cut, never widens the column
    form->addRow(QString::fromUtf8(caption), value);
    return value;
}

}  // namespace

// `pdf` is held by reference, so it must outlive this widget. The rows are laid out once;
// refresh() then runs on every change of the document and once here, so the rows are filled before
// the widget is first shown.
DocumentSummary::DocumentSummary(const OpenedPdf& pdf, QWidget* parent)
    : QWidget(parent), m_pdf(pdf) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_file = AddRow(form, "Файл:", "file");
    m_pages = AddRow(form, "Страниц в документе:", "pages");
    m_perSide = AddRow(form, "Страниц на стороне листа:", "perSide");
    m_perSide->setToolTip(QString::fromUtf8("Задаётся в главном окне"));
    // The sheets and their notes wrap in a room of two lines, never cut by a narrow column.
    m_sheets = new WrappedText("sheets", 2);
    m_sheets->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);  // level with its caption
    form->addRow(QString::fromUtf8("Листов бумаги:"), m_sheets);
    m_beyondLists = new WrappedText("beyondLists", 4);
    m_beyondLists->setText(QString::fromUtf8("Главное окно считает только до %1 страниц, и число "
                                             "там осталось прежним. Файлы и печать в этом окне "
                                             "охватывают весь документ.")
                               .arg(MainWindowLargestCount));
    // Hidden until refresh() finds an open document with more pages than MainWindowLargestCount.
    m_beyondLists->hide();
    form->addRow(m_beyondLists);
    connect(&pdf, &OpenedPdf::changed, this, &DocumentSummary::refresh);
    refresh();
}

// The file row is filled even with nothing open: it shows the bare name, with the full path in its
// tooltip. With nothing open, it returns early and never reads the plan or the stack, which are
// only meaningful while a document is open.
void DocumentSummary::refresh() {
    m_file->setText(QFileInfo(m_pdf.path()).fileName());
    m_file->setToolTip(m_pdf.path());
    // Hidden while a document is only being read, because pageCount() is 0 then.
    m_beyondLists->setVisible(m_pdf.isOpen() && m_pdf.pageCount() > MainWindowLargestCount);
    m_perSide->setText(QString::number(m_pdf.perSide()));
    if (!m_pdf.isOpen()) {
        m_pages->setText(QString::fromUtf8(m_pdf.opening() ? "читается…" : "—"));
        m_sheets->setText(QString::fromUtf8("—"));
        return;
    }
    const runfiles::Plan plan = m_pdf.plan();
    const runfiles::Stack stack = m_pdf.stack();
    m_pages->setText(QString::number(plan.documentPages));
    // The paper the print takes, every copy's.
    QStringList notes;
    // A note appears only for more than one copy or for blank pages at the end. For example, 3
    // copies of a 5-sheet plan with 2 blank pages show stack.sheets followed by "(3 экз. по 5; в
    // конце 2 …)", with the word form CountWord picks for 2.
    if (stack.copies > 1)
        notes << QString::fromUtf8("%1 экз. по %2").arg(stack.copies).arg(plan.sheets);
    if (plan.blankPages > 0)
        notes << QString::fromUtf8("в конце %1 %2")
                     .arg(plan.blankPages)
                     .arg(CountWord(plan.blankPages, "пустая страница", "пустые страницы",
                                    "пустых страниц"));
    // With no notes, the bare count is shown, with no parentheses.
    m_sheets->setText(notes.isEmpty() ? QString::number(stack.sheets)
                                      : QStringLiteral("%1 (%2)").arg(stack.sheets).arg(
                                            notes.join(QStringLiteral("; "))));
}
