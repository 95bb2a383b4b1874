// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window of an opened PDF: what went wrong, if anything, then the document, its sheets and
// the ways to save and print its runs, one section each, in two columns. A section reads the shared
// OpenedPdf and reports its failures through its problem signal.
#include <QTimer>
#include <QWidget>

#include "OpenedPdf.h"
#include "PdfWindowInterface.h"
#include "ReadDocument.h"
#include "Worker.h"

class QLabel;
class QVBoxLayout;
class SectionArea;
class SheetPreview;
class StackOptions;
class SaveSection;
class PrintSection;
class PrintedDocument;
class ArrivalNote;

class PdfWindow : public QWidget, public IPdfWindow {
    Q_OBJECT

public:
    PdfWindow();

    void Open(const QString& path, std::function<void(int pages)> opened = {}) override;
    void OpenPrinted(const QString& path, std::function<void(int pages)> opened = {}) override;
    void PrintedArrived(const QString& path, std::function<void(int pages)> opened = {}) override;
    void SetWaitingOffer(std::function<void()> offer) override;
    void SetPagesPerSide(int perSide) override;
    bool MayQuit() override;
    void PlaceBeside(const QRect& mainFrame) override;
    QSize sizeHint() const override;
    // Also offered by the window itself when it first opens a document. "Later" keeps the print
    // for the next start; "drop" forgets it.
    bool OfferPendingPrint(std::function<void(int pages)> opened = {}) override;

    const OpenedPdf& pdf() const { return m_pdf; }
    SheetPreview* preview() const { return m_preview; }
    SaveSection* saves() const { return m_saves; }
    PrintSection* printing() const { return m_print; }
    // The failure shown at the top of the window; empty when there is none.
    QString problem() const;
    PrintedDocument* printed() const { return m_printed; }
    ArrivalNote* arrivals() const { return m_arrivals; }

protected:
    // A printed document's file goes when its window closes.
    void closeEvent(QCloseEvent* event) override;
    // The first time: no larger than the screen, wherever the window was put.
    void showEvent(QShowEvent* event) override;
    // The frame kept on the screen while the window manager frames the window, and whenever the
    // window's least size grows.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // The file asked for last has been read: its page count, 0 when it could not be opened.
    void documentOpened(int pages);

private:
    // A job being sent or followed, or the stack waiting for its backs.
    bool printInProgress() const;
    // The program's list of the documents waiting; the jobs noted are in it.
    void offerWaiting();
    // Opening another document with the backs of this one pending: true when it may go on.
    bool mayLeaveDocument();
    void openDocument(const QString& path, bool printed, std::function<void(int pages)> opened);
    void showOpening(const QString& path, const QString& name);
    void finishOpening(const QString& path, ReadDocument read,
                       const std::function<void(int)>& opened);
    void addSection(QVBoxLayout* column, const QString& title, QWidget* section, int stretch = 0);
    void showProblem(const QString& text);
    // Ctrl+S the run files, Ctrl+Shift+S the sheets, Ctrl+P the next run, Ctrl+O another
    // document, Ctrl+W (and Esc, which a list takes first) close.
    void addShortcuts();
    void closeAsked();
    void chooseAndOpen();
    // The frame, window manager's decorations included, whole within the screen's free area:
    // smaller where it must be, then moved in.
    void keepOnScreen();
    void fitStackOptions(bool open);

    OpenedPdf m_pdf;
    QString m_name;  // the document's name in the title
    QLabel* m_problem;
    PrintedDocument* m_printed;
    ArrivalNote* m_arrivals;
    SectionArea* m_sections;
    StackOptions* m_stack;
    SheetPreview* m_preview;
    SaveSection* m_saves;
    PrintSection* m_print;
    bool m_placed = false;  // sized to the screen and put somewhere, once
    bool m_offered = false;  // a print left unfinished was offered, or there was none
    Worker m_opener{this};
    std::function<void(int pages)> m_opened;  // the main window's, told of each document opened
    std::function<void()> m_offerWaiting;     // the program's list of the documents waiting
    bool m_asking = false;  // whether to open a job that arrived, asked now
    QTimer m_framing;  // runs while the window manager may still be framing the window
    int m_heightBeforeOptions = 0;  // the height to go back to when the stack options close
};

// What the module hands the program; tests make the window this way too.
IPdfWindow* CreatePdfWindow();
