// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.h"

#include <cmath>

#include "Defect.h"
#include "Tapi.h"
#include "booklet.h"

// Starts null; the bus handlers in DesktopBus test it before they reach the window.
TForm1* Form1 = nullptr;

const char* const MakerPhone = "+7 (000) 555-01-23";
const char* const MakerContact = "Ирина Соколова";

// The layout comes first: BindEvents dereferences the controls CreateLayout makes, so the reverse
// order would touch unset pointers.
TForm1::TForm1(TComponent* owner) : TForm(owner) {
    CreateLayout();
    BindEvents();
}

void TForm1::BindEvents() {
    RxCalcEdit1->OnChange = [this](TComponent* sender) { RxCalcEdit1Change(sender); };
    RadioGroup1->OnClick = [this](TComponent* sender) { RadioGroup1Click(sender); };
    Edit1->OnButtonClick = [this](TComponent* sender) { Edit1ButtonClick(sender); };
    // Both page lists share one handler, which copies from whichever edit sent the click.
    Edit2->OnButtonClick = [this](TComponent* sender) { Edit1ButtonClick(sender); };
    RxLabel7->OnClick = [this](TComponent* sender) { RxLabel7Click(sender); };
    RxLabel9->OnClick = [this](TComponent* sender) { RxLabel9Click(sender); };
    Button1->OnClick = [this](TComponent* sender) { Button1Click(sender); };
    RxLabel12->OnClick = [this](TComponent* sender) { RxLabel12Click(sender); };
    BitBtn1->OnClick = [this](TComponent* sender) { BitBtn1Click(sender); };
    OnDropFiles = [this](TComponent* sender, const QStringList& files) {
        FormDropFiles(sender, files);
    };
    OnAcceptFiles = [this](TComponent* sender, const QStringList& files) {
        return FormAcceptFiles(sender, files);
    };
    OnKeyDown = [this](TComponent* sender, int& key, Qt::KeyboardModifiers shift) {
        FormKeyDown(sender, key, shift);
    };
    OnCloseQuery = [this](TComponent* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
}

void TForm1::RxCalcEdit1Change(TComponent*) {
    // Fractions are cut toward zero, so 10.7 counts as 10 pages before padding for the current
    // page mode.
    const int entered = static_cast<int>(std::trunc(RxCalcEdit1->Value()));
    const booklet::Padding padding = booklet::PadPageCount(entered, FPageMode);
    RxLabel3->SetCaption(QString::number(padding.blankPages));
    RxLabel10->SetCaption(QString::number(padding.pageCount));
    RxLabel11->SetCaption(QString::number(padding.sheetCount));
    RxLabel13->SetCaption(QString::number(padding.sheetCount));
    QString first, second;
    // The page runs are found for the padded count shown in RxLabel10, not the number entered.
    GetPages(padding.pageCount, first, second);
    Edit1->SetText(first);
    Edit2->SetText(second);
}

void TForm1::RadioGroup1Click(TComponent*) {
    // The mode is stored before recounting, so padding and runs use the newly chosen mode.
    SetPageMode(RadioGroup1->ItemIndex());
    RxCalcEdit1Change(RxCalcEdit1);
    // 2 << mode gives 2, 4 or 8 pages per side for items 0, 1 and 2.
    if (FPdfWindow) FPdfWindow->SetPagesPerSide(2 << FPageMode);
}

void TForm1::GetPages(int pageCount, QString& first, QString& second) const {
    const booklet::Runs runs = booklet::GetPages(pageCount, FPageMode);
    first = QString::fromLatin1(runs.first);
    second = QString::fromLatin1(runs.second);
}

void TForm1::Edit1ButtonClick(TComponent* sender) {
    static_cast<TComboEdit*>(sender)->CopyToClipboard();
}

void TForm1::CopyPageList(TComboEdit* edit) {
    // After copying, the text is selected and the edit focused, showing the user what went to the
    // clipboard.
    edit->CopyToClipboard();
    edit->SelectAll();
    SetActiveControl(edit);
    edit->SetFocus();
}

void TForm1::RxLabel7Click(TComponent*) { CopyPageList(Edit1); }

void TForm1::RxLabel9Click(TComponent*) { CopyPageList(Edit2); }

void TForm1::Button1Click(TComponent*) { Close(); }

void TForm1::RxLabel12Click(TComponent*) {
    dial(QString::fromUtf8(MakerPhone), QString::fromUtf8(MakerContact));
}

void TForm1::BitBtn1Click(TComponent*) {
    // The caption holds only what a computation wrote there: a decimal integer, or "0".
    DefectForm->InitForm(RxLabel10->Caption().toInt(), RadioGroup1->ItemIndex());
    // InitForm comes first: on activation the reprint window compares these inputs with its list's
    // and finds the list again if they differ.
    DefectForm->ShowModal();
}

void TForm1::dial(const QString& destination, const QString& calledParty) {
    // The byte arrays stay alive to the end of the call, so the constData pointers passed remain
    // valid; the window's caption names the calling application.
    const QByteArray number = destination.toUtf8();
    const QByteArray application = Caption().toUtf8();
    const QByteArray party = calledParty.toUtf8();
    tapiRequestMakeCall(number.constData(), application.constData(), party.constData(), nullptr);
}
