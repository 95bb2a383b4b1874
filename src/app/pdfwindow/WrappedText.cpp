// SPDX-License-Identifier: GPL-3.0-or-later
#include "WrappedText.h"

WrappedText::WrappedText(const char* name, int lines, QWidget* parent) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    setWordWrap(true);
    setMinimumWidth(1);
    // Neither less nor more: a grid would hand a growing label its spare room, far from the rest.
    setFixedHeight(lines * fontMetrics().lineSpacing());
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
