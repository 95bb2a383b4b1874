// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentSummary.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>

#include "OpenedPdf.h"
#include "PdfWindowInterface.h"

namespace {

QLabel* AddRow(QFormLayout* form, const char* caption, const char* name) {
    auto* value = new QLabel;
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QString::fromUtf8(caption), value);
    return value;
}

}  // namespace

DocumentSummary::DocumentSummary(const OpenedPdf& pdf, QWidget* parent)
    : QWidget(parent), m_pdf(pdf) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_file = AddRow(form, "Файл:", "file");
    m_pages = AddRow(form, "Страниц в документе:", "pages");
    // The main window's name for the same setting, so that the two are seen as one.
    m_perSide = AddRow(form, "Число страниц на листе:", "perSide");
    m_perSide->setToolTip(QString::fromUtf8("Задаётся в главном окне"));
    m_sheets = AddRow(form, "Листов бумаги:", "sheets");
    m_beyondLists = new QLabel(QString::fromUtf8(
        "Списки главного окна доходят только до %1 страниц, и число там осталось прежним. "
        "Файлы и печать в этом окне охватывают весь документ.")
                                   .arg(MainWindowLargestCount));
    m_beyondLists->setObjectName(QStringLiteral("beyondLists"));
    m_beyondLists->setWordWrap(true);
    m_beyondLists->hide();
    form->addRow(m_beyondLists);
    connect(&pdf, &OpenedPdf::changed, this, &DocumentSummary::refresh);
    refresh();
}

void DocumentSummary::refresh() {
    m_file->setText(QFileInfo(m_pdf.path()).fileName());
    m_file->setToolTip(m_pdf.path());
    m_beyondLists->setVisible(m_pdf.isOpen() && m_pdf.pageCount() > MainWindowLargestCount);
    m_perSide->setText(QString::fromUtf8("%1 на каждой стороне").arg(m_pdf.perSide()));
    if (!m_pdf.isOpen()) {
        m_pages->setText(QString::fromUtf8(m_pdf.opening() ? "читается…" : "—"));
        m_sheets->setText(QString::fromUtf8("—"));
        return;
    }
    const runfiles::Plan plan = m_pdf.plan();
    m_pages->setText(QString::number(plan.documentPages));
    m_sheets->setText(plan.blankPages == 0 ? QString::number(plan.sheets)
                                           : QString::fromUtf8("%1 (в конце %2 пустых стр.)")
                                                 .arg(plan.sheets)
                                                 .arg(plan.blankPages));
}
