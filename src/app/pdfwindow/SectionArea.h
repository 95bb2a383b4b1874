// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's sections in two columns of a fixed width each, in the window's one scroll area:
// what does not fit the screen scrolls there, and the window never outgrows the screen. A
// caption that changes, or a long one, never moves a column's edge. Too narrow for both columns
// side by side (a small screen beside the main window), the right column goes under the left.
#include <QScrollArea>

class QBoxLayout;
class QVBoxLayout;

class SectionArea : public QScrollArea {
public:
    explicit SectionArea(QWidget* parent = nullptr);
    // The columns' layouts: what the document is, on the left, and what to do with it.
    QVBoxLayout* left() const { return m_left; }
    QVBoxLayout* right() const { return m_right; }
    // Both columns side by side now, or one under the other.
    bool sideBySide() const;
    // Room for both columns side by side without scrolling; at the least, one column and a few
    // lines of it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Both columns side by side where the area is wide enough for them, else one under the other.
    void arrange();
    int columnWidth() const;
    int sideBySideWidth() const;
    QBoxLayout* m_columns;
    QVBoxLayout* m_left;
    QVBoxLayout* m_right;
};
