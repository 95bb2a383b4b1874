// SPDX-License-Identifier: GPL-3.0-or-later
#include "SectionArea.h"

#include <QHBoxLayout>
#include <QResizeEvent>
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
    m_columns = new QHBoxLayout(inside);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->addWidget(Column(m_left, "document"), 1);
    m_columns->addWidget(Column(m_right, "actions"), 1);
    setWidget(inside);
}

bool SectionArea::sideBySide() const { return m_columns->direction() == QBoxLayout::LeftToRight; }

// As wide as the wider column needs.
int SectionArea::columnWidth() const {
    int column = 0;
    for (const QLayout* layout : {static_cast<const QLayout*>(m_left), static_cast<const QLayout*>(m_right)})
        column = std::max(column, layout->minimumSize().width());
    return column;
}

// Both columns at their least and a scroll bar beside them, so that one never covers them.
int SectionArea::sideBySideWidth() const {
    return 2 * columnWidth() + m_columns->spacing() + verticalScrollBar()->sizeHint().width();
}

QSize SectionArea::minimumSizeHint() const {
    return {columnWidth() + verticalScrollBar()->sizeHint().width(),
            fontMetrics().lineSpacing() * LeastLines};
}

QSize SectionArea::sizeHint() const {
    // The height the columns take side by side, whichever way they stand now.
    const int height = sideBySide()
                           ? widget()->sizeHint().height()
                           : std::max(m_left->sizeHint().height(), m_right->sizeHint().height());
    return {sideBySideWidth(), height};
}

// Decided by the area's own width, which a scroll bar coming or going does not change, so that
// the columns never flip back and forth. The event is the viewport's, narrower by the scroll bar
// while it shows, which sideBySideWidth counts already.
void SectionArea::resizeEvent(QResizeEvent* event) {
    arrange();
    QScrollArea::resizeEvent(event);
}

// A column whose least width grew may no longer fit beside the other.
bool SectionArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) arrange();
    return QScrollArea::eventFilter(watched, event);
}

void SectionArea::arrange() {
    const auto direction =
        width() >= sideBySideWidth() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (direction != m_columns->direction()) m_columns->setDirection(direction);
}
