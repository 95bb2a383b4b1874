// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document in a few lines: its file, its pages, the pages per side, the sheets it takes.
#include <QWidget>

class OpenedPdf;
class QLabel;

class DocumentSummary : public QWidget {
public:
    explicit DocumentSummary(const OpenedPdf& pdf, QWidget* parent = nullptr);

private:
    void refresh();

    const OpenedPdf& m_pdf;
    QLabel* m_file;
    QLabel* m_pages;
    QLabel* m_perSide;
    QLabel* m_sheets;
    QLabel* m_beyondLists;  // a document longer than the main window's lists
};
