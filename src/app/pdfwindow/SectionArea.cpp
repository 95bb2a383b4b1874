// SPDX-License-Identifier: GPL-3.0-or-later
#include "SectionArea.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The least the area shows before the window is too small to use, in lines of text.
constexpr int LeastLines = 12;

// A column that asks for no width of its own: the two share the window's width evenly, whatever
// their captions say, and never less than their controls need.
QWidget* Column(QVBoxLayout*& layout, const char* name) {
    auto* column = new QWidget;
    column->setObjectName(QString::fromLatin1(name));
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->setSizePolicy(policy);
    layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    return column;
}

}  // namespace

SectionArea::SectionArea(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("sections"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);  // Tab goes to the sections' controls, and the area follows them
    auto* inside = new QWidget;
    auto* columns = new QHBoxLayout(inside);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(Column(m_left, "document"), 1);
    columns->addWidget(Column(m_right, "actions"), 1);
    setWidget(inside);
}

// Wide enough for both columns at their least, each as wide as the wider needs, and a scroll bar
// beside them, so that one never covers them.
QSize SectionArea::minimumSizeHint() const {
    const QWidget* inside = widget();
    int column = 0;
    for (const QLayout* layout : {static_cast<const QLayout*>(m_left), static_cast<const QLayout*>(m_right)})
        column = std::max(column, layout->minimumSize().width());
    const int spacing = inside->layout()->spacing();
    return {2 * column + spacing + verticalScrollBar()->sizeHint().width(),
            fontMetrics().lineSpacing() * LeastLines};
}

QSize SectionArea::sizeHint() const {
    return {minimumSizeHint().width(), widget()->sizeHint().height()};
}
