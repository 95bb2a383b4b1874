// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetNumberBox.h"

namespace {

// Sheets of the thickest document times the most copies.
constexpr int LongestSheetNumber = 999999;

}  // namespace

QSpinBox* SheetNumberBox(const char* name) {
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setMaximum(LongestSheetNumber);
    box->setMinimumWidth(box->minimumSizeHint().width());
    box->setMaximum(1);
    return box;
}
