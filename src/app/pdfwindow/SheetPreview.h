// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sheet k, its front and its back, as they will come out of the printer, with a box to step
// through the sheets: each cell labelled with its page, the fold and the cuts drawn, and a note
// on what the lines are and why backs may stand upside down. The sheet is the window's one
// chosen sheet (OpenedPdf::sheet), which a reprint takes too.
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "runfiles.h"

class OpenedPdf;
class QLabel;
class QSpinBox;

class SheetPreview : public QWidget {
    Q_OBJECT

public:
    explicit SheetPreview(OpenedPdf& pdf, QWidget* parent = nullptr);

    int sheet() const;
    void setSheet(int sheet);
    // The labels drawn in the cells of a side, row by row as seen: page numbers, «пустая».
    QStringList cellLabels(runfiles::Run run) const;
    // The line under the pictures.
    QString note() const;

signals:
    // Why a side could not be drawn, in Russian.
    void problem(const QString& text);

protected:
    // The sides grow with the window and are drawn again at their new size; a room that moves
    // within a window of the same size draws them again only when they no longer fit.
    void resizeEvent(QResizeEvent* event) override;

private:
    void documentChanged();
    void draw();

    OpenedPdf& m_pdf;
    QSpinBox* m_sheet;
    QLabel* m_of;
    QLabel* m_front;
    QLabel* m_back;
    QLabel* m_note;
    QStringList m_frontLabels;
    QStringList m_backLabels;
    QTimer m_redraw;
    QSize m_drawnInWindow;  // the window's size when the sheet was last drawn
};
