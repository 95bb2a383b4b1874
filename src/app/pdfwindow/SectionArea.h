// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's sections in two columns of a fixed width each, in the window's one scroll area:
// what does not fit the screen scrolls there, and the window never outgrows the screen. A
// caption that changes, or a long one, never moves a column's edge.
#include <QScrollArea>

class QVBoxLayout;

class SectionArea : public QScrollArea {
public:
    explicit SectionArea(QWidget* parent = nullptr);
    // The columns' layouts: what the document is, on the left, and what to do with it.
    QVBoxLayout* left() const { return m_left; }
    QVBoxLayout* right() const { return m_right; }
    // Room for the sections without scrolling; at the least, a few lines of them.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QVBoxLayout* m_left;
    QVBoxLayout* m_right;
};
