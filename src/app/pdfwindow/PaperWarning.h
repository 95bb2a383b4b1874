// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Under the printer row: a warning when the chosen printer does not list the sheets' paper, which
// it would print on another paper at another scale. It warns before printing and blocks nothing;
// a printer that lists no papers is not warned of. Its room is kept whether it shows or not.
#include <optional>

#include "WrappedText.h"
#include "runfiles.h"

class OpenedPdf;
class PrinterChooser;

class PaperWarning : public WrappedText {
public:
    PaperWarning(OpenedPdf& pdf, PrinterChooser& printers, QWidget* parent = nullptr);

private:
    void sheetsChanged();
    void recheck();

    OpenedPdf& m_pdf;
    PrinterChooser& m_printers;
    std::optional<runfiles::PageSize> m_sheet;  // the sheets' paper, with a document open
};
