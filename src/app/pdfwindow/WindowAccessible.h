// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lets screen readers read the PDF window as a window named by its title: Qt reads a plain
// top-level QWidget as a nameless filler.
void InstallPdfWindowAccessibility();
