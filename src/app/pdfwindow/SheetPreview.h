// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sheet k, its front and its back, as they will come out of the printer, with a box to step
// through the sheets.
#include <QTimer>
#include <QWidget>

class OpenedPdf;
class QLabel;
class QSpinBox;

class SheetPreview : public QWidget {
    Q_OBJECT

public:
    explicit SheetPreview(const OpenedPdf& pdf, QWidget* parent = nullptr);

    int sheet() const;
    void setSheet(int sheet);

signals:
    // Why a side could not be drawn, in Russian.
    void problem(const QString& text);

protected:
    // The sides grow with the window and are drawn again at their new size.
    void resizeEvent(QResizeEvent* event) override;

private:
    void documentChanged();
    void draw();

    const OpenedPdf& m_pdf;
    QSpinBox* m_sheet;
    QLabel* m_of;
    QLabel* m_front;
    QLabel* m_back;
    QTimer m_redraw;
};
