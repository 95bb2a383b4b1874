// SPDX-License-Identifier: GPL-3.0-or-later
#include "Defect.h"

#include <string>

#include "booklet.h"

TDefectForm* DefectForm = nullptr;

namespace {

// The unit's own state: one reprint window per program, handed its inputs before each showing.
int TotalPages = 0;
int PageMode = 0;
// The count and page mode the list shown was found for. The empty list at start is what any
// page of a booklet of no pages gives.
int ListTotalPages = 0;
int ListPageMode = 0;

QString PageList(const std::string& pages) { return QString::fromLatin1(pages); }

}  // namespace

int Defect::TotalPages() { return ::TotalPages; }
int Defect::PageMode() { return ::PageMode; }

TDefectForm::TDefectForm(TComponent* owner) : TForm(owner) {
    CreateLayout();
    BindEvents();
}

void TDefectForm::BindEvents() {
    OnActivate = [this](TComponent* sender) { FormActivate(sender); };
    SENumber->OnChange = [this](TComponent* sender) { SENumberChange(sender); };
    Edit1->OnButtonClick = [this](TComponent* sender) { Edit1ButtonClick(sender); };
}

void TDefectForm::InitForm(int totalPages, int pageMode) {
    ::TotalPages = totalPages;
    ::PageMode = pageMode;
}

void TDefectForm::Edit1ButtonClick(TComponent* sender) {
    static_cast<TComboEdit*>(sender)->CopyToClipboard();
}

void TDefectForm::Fourpages(int page, QString& pages) const {
    pages = PageList(booklet::Fourpages(page, ::TotalPages));
}

void TDefectForm::eightpages(int page, QString& pages) const {
    pages = PageList(booklet::eightpages(page, ::TotalPages));
}

void TDefectForm::SixTeenpages(int page, QString& pages) const {
    pages = PageList(booklet::SixTeenpages(page, ::TotalPages));
}

void TDefectForm::SENumberChange(TComponent*) {
    if (SENumber->Text().isEmpty()) return;
    using TLookup = void (TDefectForm::*)(int, QString&) const;
    static constexpr TLookup lookups[] = {&TDefectForm::Fourpages, &TDefectForm::eightpages,
                                          &TDefectForm::SixTeenpages};
    if (::PageMode < 0 || ::PageMode > 2) return;
    QString pages;
    (this->*lookups[::PageMode])(SENumber->Value(), pages);
    Edit1->SetText(pages);
    ListTotalPages = ::TotalPages;
    ListPageMode = ::PageMode;
}

void TDefectForm::FormActivate(TComponent*) {
    SENumber->SetMaxValue(::TotalPages);
    // The list shown may belong to the count or page mode of an earlier showing; the user
    // would copy and print a sheet of another booklet, so it is found again for the number
    // shown, which itself stays as it is. Found for these very inputs, it stays: the window is
    // also activated when the user merely comes back from another program, and what the user
    // typed or selected in it stays too.
    if (::TotalPages != ListTotalPages || ::PageMode != ListPageMode) SENumberChange(SENumber);
}
