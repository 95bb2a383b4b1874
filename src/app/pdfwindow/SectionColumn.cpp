// SPDX-License-Identifier: GPL-3.0-or-later
#include "SectionColumn.h"

#include <QScrollBar>

namespace {

// The most the column asks for before it scrolls, in lines of text: what a 600 pixels high
// screen leaves it under a title bar and the window's margins.
constexpr int MostLines = 27;

}  // namespace

SectionColumn::SectionColumn(QWidget* sections, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(sections);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);  // Tab goes to the sections' controls, and it follows them
}

// Wide enough for the sections and a scroll bar beside them, so that one never covers them.
QSize SectionColumn::minimumSizeHint() const {
    const QSize least = widget()->minimumSizeHint();
    const int most = fontMetrics().lineSpacing() * MostLines;
    return {least.width() + verticalScrollBar()->sizeHint().width(), std::min(least.height(), most)};
}

QSize SectionColumn::sizeHint() const {
    const QSize wanted = widget()->sizeHint();
    return {std::max(wanted.width() + verticalScrollBar()->sizeHint().width(),
                     minimumSizeHint().width()),
            wanted.height()};
}
