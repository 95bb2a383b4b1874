// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small drawing of what to do between the runs: the printed stack goes back into the tray as it
// is, without turning it.
#include <QWidget>

class StackPicture : public QWidget {
public:
    explicit StackPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {240, 110}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
