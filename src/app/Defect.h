// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reprint window: finds the sheet that holds a given page, to print a spoiled sheet again.
#include "BitBtn.h"
#include "ComboEdit.h"
#include "Forms.h"
#include "PCBButton.h"
#include "SpinEdit.h"

class TDefectForm : public TForm {
public:
    explicit TDefectForm(TComponent* owner);

    TComboEdit* Edit1;
    TPCBLabel* PCBLabel1;
    TBitBtn* BBclose;
    TSpinEdit* SENumber;
    TPCBLabel* PCBLabel2;

    // Hands over the padded page count and the page mode for the next showing; touches nothing.
    void InitForm(int totalPages, int pageMode);
    void Edit1ButtonClick(TComponent* sender);
    // The sheet that holds `page` in a booklet of TotalPages pages, front side first; empty
    // when no sheet holds it.
    void Fourpages(int page, QString& pages) const;
    void eightpages(int page, QString& pages) const;
    void SixTeenpages(int page, QString& pages) const;
    void SENumberChange(TComponent* sender);
    void FormActivate(TComponent* sender);

protected:
    ~TDefectForm() override = default;

private:
    void CreateLayout();
    void BindEvents();
};

extern TDefectForm* DefectForm;

// What the main window last handed over; both 0 until the first InitForm.
namespace Defect {
int TotalPages();
int PageMode();
}  // namespace Defect
