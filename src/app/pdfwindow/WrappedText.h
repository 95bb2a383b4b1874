// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Words that wrap within their column in a room of a few lines kept for them at any width: a
// longer text, or a narrower column, neither widens the column nor moves or covers what is below.
#include <QLabel>

class WrappedText : public QLabel {
public:
    WrappedText(const char* name, int lines, QWidget* parent = nullptr);
    // The room is fixed: a layout asks no height for the width, which Qt's grids would take for
    // less than the room kept.
    bool hasHeightForWidth() const override { return false; }
};
