// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A box for a sheet's number whose least width is that of the longest number a stack can have,
// so that a document of more sheets never widens its column.
#include <QSpinBox>

QSpinBox* SheetNumberBox(const char* name);
