// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window asks of the PDF window. The window lives in a module of its own
// (booklet-pdf), loaded when a PDF is first opened, so that start-up pays for no PDF library;
// this header is all the two share.
#include <QFileInfo>
#include <QRect>
#include <QString>
#include <functional>

class IPdfWindow {
public:
    virtual ~IPdfWindow() = default;
    // Shows the window and opens the PDF at `path` in it, reading it off the window's thread:
    // `opened` hears the document's page count once it is read, or 0 when it could not be opened
    // (the window then says why). A file asked for meanwhile replaces this one, which then is
    // never heard of.
    virtual void Open(const QString& path, std::function<void(int pages)> opened) = 0;
    // Opens a document printed to the program, a file its printer left in the inbox, as Open does,
    // but named by the print job's title (the file's name) and with an offer to save it as a PDF.
    // The file is removed once the window closes or opens another document.
    virtual void OpenPrinted(const QString& path, std::function<void(int pages)> opened) = 0;
    // A document just printed to the program, at `path` in the inbox. With none shown it opens as
    // OpenPrinted does; with one shown the user is asked first, and a no leaves it waiting; during
    // a print it waits unasked, and the window offers the waiting documents once the print is over.
    virtual void PrintedArrived(const QString& path, std::function<void(int pages)> opened) = 0;
    // How the window offers the documents waiting in the inbox: the program's list of them.
    virtual void SetWaitingOffer(std::function<void()> offer) = 0;
    // The pages per side chosen in the main window: 2, 4 or 8.
    virtual void SetPagesPerSide(int perSide) = 0;
    // Whether the program may quit now: with the backs of a print still to come the window asks
    // first (the print is kept for the next start); false when the user stays.
    virtual bool MayQuit() = 0;
    // A print left with its backs pending at the last quit: asks whether to print them now,
    // naming the document, its sheets and the printer, and on yes opens the document as Open does
    // (checked to be the same file before anything is sent), ready for the backs. False when
    // nothing was offered or the user said no.
    virtual bool OfferPendingPrint(std::function<void(int pages)> opened) = 0;
    // Puts the window, not yet shown, beside the main window's frame `mainFrame`, on its screen,
    // so that it covers as little of it as the screen allows.
    virtual void PlaceBeside(const QRect& mainFrame) { (void)mainFrame; }
};

// A document printed to the program is named by its print job's title: its file's name without
// ".pdf".
inline QString PrintedTitle(const QString& path) { return QFileInfo(path).completeBaseName(); }

// The largest page count the main window's lists go to; the PDF window says when its document
// has more.
inline constexpr int MainWindowLargestCount = 999;

// The module's one entry point, with C linkage so that it is found by this name.
using TCreatePdfWindow = IPdfWindow* (*)();
inline constexpr char CreatePdfWindowSymbol[] = "booklet_create_pdf_window";
