// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A column of sections that asks for the room its sections want, up to a height a small screen
// has, and scrolls beyond it: a section more makes it scroll, not the window outgrow the screen.
#include <QScrollArea>

class SectionColumn : public QScrollArea {
public:
    explicit SectionColumn(QWidget* sections, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
