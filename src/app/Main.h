// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the page count and the pages-per-side choice in, the print plan out; or a
// PDF opened, whose page count it takes.
#include <QPointer>
#include <memory>

#include "Bevel.h"
#include "BitBtn.h"
#include "Button.h"
#include "CalcEdit.h"
#include "ComboEdit.h"
#include "Forms.h"
#include "Image.h"
#include "Label.h"
#include "PdfWindowInterface.h"
#include "RadioGroup.h"
#include "ShadowLabel.h"
#include "WaitingList.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);

    TBevel* Bevel5;
    TBevel* Bevel4;
    TBevel* Bevel3;
    TBevel* Bevel2;
    TBevel* Bevel1;
    TLabel* Label1;
    TRxLabel* RxLabel1;
    TRxLabel* RxLabel2;
    TRxLabel* RxLabel3;
    TRxLabel* RxLabel4;
    TRxLabel* RxLabel5;
    TRxLabel* RxLabel6;
    TRxLabel* RxLabel7;
    TRxLabel* RxLabel8;
    TRxLabel* RxLabel9;
    TRxLabel* RxLabel10;
    TRxLabel* RxLabel11;
    TRxLabel* RxLabel12;
    TRxLabel* RxLabel13;
    TImage* Image1;
    TRxCalcEdit* RxCalcEdit1;
    TButton* Button1;
    TComboEdit* Edit1;
    TComboEdit* Edit2;
    TRadioGroup* RadioGroup1;
    TBitBtn* BitBtn1;

    void RxCalcEdit1Change(TComponent* sender);
    void RadioGroup1Click(TComponent* sender);
    void Edit1ButtonClick(TComponent* sender);
    void RxLabel7Click(TComponent* sender);
    void RxLabel9Click(TComponent* sender);
    void Button1Click(TComponent* sender);
    void RxLabel12Click(TComponent* sender);
    // Opens the reprint window for the booklet shown, modally.
    void BitBtn1Click(TComponent* sender);

    // The two page lists for a padded page count in the chosen page mode.
    void GetPages(int pageCount, QString& first, QString& second) const;
    // Asks the desktop's telephony to call `destination`.
    void dial(const QString& destination, const QString& calledParty);

    // Opens the first PDF among the files dropped on the window; with none, says why not.
    void FormDropFiles(TComponent* sender, const QStringList& files);
    // Files dragged over the window are taken only with a PDF among them.
    bool FormAcceptFiles(TComponent* sender, const QStringList& files) const;
    // Ctrl+O asks for a PDF to open.
    void FormKeyDown(TComponent* sender, int& key, Qt::KeyboardModifiers shift);
    void FormCloseQuery(TComponent* sender, bool& canClose);
    // A file dialog that shows PDFs, in the folder a PDF was opened from last; the one chosen is
    // opened. It does not wait for the choice.
    void ChoosePdf();
    // Opens `path` in the PDF window, loading the window's module on first use, and puts its
    // page count into the count field, so that the lists are the document's; a count above 999
    // leaves the field as it is. A missing module is said in a message box.
    void OpenPdf(const QString& path);
    // At start with no document named: a print whose backs were left pending is offered by the
    // PDF window. The module is loaded only when the state folder holds a print.
    void OfferPendingPrint();
    // At start: the PDF named on the command line, else a print left unfinished; then the
    // documents printed to the program that wait in its inbox, all offered in a list, or one alone
    // opened when nothing else is. None is removed for its age.
    void OpenAtStart(const QString& pdf);
    // A PDF handed over on the session bus: a document just printed to the program goes to the
    // PDF window to be offered as it sees fit (IPdfWindow::PrintedArrived), any other is opened.
    void OpenHandedPdf(const QString& path);
    // The list of the printed documents waiting, brought up to date and shown when there is any.
    void ShowWaitingDocuments();
    // The list, once made; null before.
    WaitingList* WaitingDocumentsList() const { return FWaitingList; }

protected:
    ~TForm1() override = default;

private:
    void CreateLayout();
    void BindEvents();
    // Copies the page list's selection, then selects it all and focuses it for the next copy.
    void CopyPageList(TComboEdit* edit);
    void SetPageMode(int value) { FPageMode = value; }
    void ShowPdfProblem(const QString& text);
    // The PDF window, made on first use; null when its module cannot be loaded (said already).
    IPdfWindow* EnsurePdfWindow();
    // What the PDF window reports once a document is read: its page count into the count field.
    std::function<void(int pages)> PdfOpened();

    int FPageMode = 0;
    std::unique_ptr<IPdfWindow> FPdfWindow;  // made when a PDF is first opened
    QPointer<WaitingList> FWaitingList;       // made when first shown; the main window's child
};

extern TForm1* Form1;

// The credit label's number and person: placeholders for the maker's own.
extern const char* const MakerPhone;
extern const char* const MakerContact;
