// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window of an opened PDF: what went wrong, if anything, then the document, its sheets and
// the ways to save and print its runs, one section each, in two columns. A section reads the shared
// OpenedPdf and reports its failures through its problem signal.
#include <QWidget>

#include "OpenedPdf.h"
#include "PdfWindowInterface.h"

class QLabel;
class QVBoxLayout;
class SheetPreview;
class SaveSection;
class PrintSection;
class PrintedDocument;

class PdfWindow : public QWidget, public IPdfWindow {
public:
    PdfWindow();

    int Open(const QString& path) override;
    int OpenPrinted(const QString& path) override;
    void SetPagesPerSide(int perSide) override;

    const OpenedPdf& pdf() const { return m_pdf; }
    SheetPreview* preview() const { return m_preview; }
    SaveSection* saves() const { return m_saves; }
    PrintSection* printing() const { return m_print; }
    // The failure shown at the top of the window; empty when there is none.
    QString problem() const;
    PrintedDocument* printed() const { return m_printed; }

protected:
    // A printed document's file goes when its window closes.
    void closeEvent(QCloseEvent* event) override;

private:
    int showDocument(const QString& path, const QString& name);
    void addSection(QVBoxLayout* column, const QString& title, QWidget* section);
    void showProblem(const QString& text);

    OpenedPdf m_pdf;
    QLabel* m_problem;
    PrintedDocument* m_printed;
    SheetPreview* m_preview;
    SaveSection* m_saves;
    PrintSection* m_print;
};

// What the module hands the program; tests make the window this way too.
IPdfWindow* CreatePdfWindow();
