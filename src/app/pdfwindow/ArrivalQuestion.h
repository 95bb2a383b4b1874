// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question asked when a document printed to the program arrives while another is shown.
#include <QString>

class QWidget;

// Whether to open the document that arrived at `arrived` in place of the one shown, named
// `shown`; the one shown goes from the printer's inbox when `shownPrinted`, and the question says
// so. «Нет», the default, keeps it.
bool AskToOpenArrived(QWidget* parent, const QString& arrived, const QString& shown,
                      bool shownPrinted);
