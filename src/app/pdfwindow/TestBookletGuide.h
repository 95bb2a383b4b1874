// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How to read the printed test booklet: turn over its first sheet and compare its back with four
// small pictures, one for each way a printer can hand the stack back, each naming the boxes to
// tick; a button under each ticks them.
#include <QDialog>

#include "runfiles.h"

class TestBookletGuide : public QDialog {
    Q_OBJECT

public:
    explicit TestBookletGuide(QWidget* parent = nullptr);

    struct Outcome {
        const char* name;  // the object name of its button
        runfiles::PaperPath paper;
        const char* caption;
    };
    // Plain, reversed, turned, both: the backs as each paper path hands them back.
    static const Outcome Outcomes[4];

signals:
    // The user found the booklet's back in one of the pictures.
    void paperChosen(const runfiles::PaperPath& paper);
};
