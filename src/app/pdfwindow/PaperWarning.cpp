// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaperWarning.h"

#include <algorithm>
#include <cmath>

#include "OpenedPdf.h"
#include "PrinterChooser.h"
#include "printing.h"

namespace {

// The paper as the stack options name it, or the first page's in millimetres.
QString PaperShown(runfiles::Paper paper, const runfiles::PageSize& sheet) {
    if (paper != runfiles::Paper::FirstPage) {
        QString name = QString::fromLatin1(runfiles::PaperName(paper));
        name[0] = name[0].toUpper();
        return name;
    }
    // Named as papers are, the narrow side first, however the sheet lies.
    const auto [narrow, wide] = std::minmax(sheet.width, sheet.height);
    const auto mm = [](double points) { return std::lround(points * 25.4 / 72); };
    return QString::fromUtf8("%1×%2 мм").arg(mm(narrow)).arg(mm(wide));
}

QString PaperWarningText(const QString& printer, const QString& paper) {
    return QString::fromUtf8(
               "Принтер «%1» не знает бумаги %2: листы выйдут на другой бумаге, в другом "
               "масштабе. Выберите другую бумагу или другой принтер.")
        .arg(printer, paper);
}

}  // namespace

PaperWarning::PaperWarning(OpenedPdf& pdf, PrinterChooser& printers, QWidget* parent)
    : WrappedText("paperWarning", 3, parent), m_pdf(pdf), m_printers(printers) {
    setStyleSheet(QStringLiteral("color: #8a5a00;"));
    connect(&pdf, &OpenedPdf::changed, this, &PaperWarning::sheetsChanged);
    connect(&printers, &PrinterChooser::currentChanged, this, &PaperWarning::recheck);
}

void PaperWarning::sheetsChanged() {
    m_sheet.reset();
    if (m_pdf.isOpen()) {
        // The paper a print asks for is its first sheet's.
        try {
            m_sheet = runfiles::FirstPageSize(
                runfiles::RunBytes(m_pdf.document(), m_pdf.options(runfiles::Output::Sheets),
                                   runfiles::Run::Front, 1));
        } catch (const runfiles::Error&) {
            // Options the document cannot take print nothing: the window says so elsewhere.
        }
    }
    recheck();
}

void PaperWarning::recheck() {
    const std::string printer = m_printers.current();
    // A printer that lists no papers may well have this one.
    const bool missing =
        m_sheet && !printer.empty() &&
        printing::TakesPaper(m_printers.currentPapers(), m_sheet->width, m_sheet->height) == false;
    const QString text = missing ? PaperWarningText(m_printers.shownName(printer),
                                                    PaperShown(m_pdf.stackChoice().paper, *m_sheet))
                                 : QString();
    setText(text);
    // The room is kept to three lines: a long printer name may still be read in full here.
    setToolTip(text);
}
