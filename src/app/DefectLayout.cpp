// SPDX-License-Identifier: GPL-3.0-or-later
// The reprint window's controls: kinds, texts, places and settings.
#include "Artwork.h"
#include "Defect.h"
#include "Layout.h"

namespace {

// A caption over its control, drawn in the title-bar colours while the control has the focus.
TPCBLabel* MakeCaption(TDefectForm* form, const char* name, int left, int top, int width,
                       const char* text) {
    auto* label = Make<TPCBLabel>(form, name, left, top, width, 13);
    label->SetCaption(Utf8(text));
    label->SetPositionAlign(paTopLeft);
    label->SetMargin(0);
    label->SetPCBAdjustSize(true);
    label->SetMarkFocusedControl(true);
    label->SetFocusedColor(clActiveCaption);
    TFont focused;
    focused.SetName(QString::fromLatin1(DefaultFontName));
    focused.SetHeight(-11);
    focused.SetColor(clCaptionText);
    label->SetFocusedFont(focused);
    return label;
}

}  // namespace

void TDefectForm::CreateLayout() {
    // The client area of an outer size of 361 by 97.
    BeginWindowLayout(this, "DefectForm", "Дополнительно", 353, 70);

    PCBLabel1 = MakeCaption(this, "PCBLabel1", 64, 3, 43, "Номера:");
    PCBLabel2 = MakeCaption(this, "PCBLabel2", 6, 2, 11, "№");

    Edit1 = Make<TComboEdit>(this, "Edit1", 64, 16, 286, 21);
    Edit1->SetCtl3D(false);
    Edit1->SetGlyph(CopyGlyph());
    Edit1->SetButtonHint(Utf8("Копировать"));
    Edit1->SetShowHint(true);

    BBclose = Make<TBitBtn>(this, "BBclose", 5, 41, 345, 25);
    BBclose->SetKind(bkClose);
    BBclose->SetCaption(Utf8("&Выход"));

    SENumber = Make<TSpinEdit>(this, "SENumber", 6, 15, 54, 22);
    SENumber->SetCtl3D(false);
    SENumber->SetMinValue(0);
    SENumber->SetMaxValue(0);
    SENumber->SetValue(0);

    TWinControl* const tabOrder[] = {SENumber, Edit1, BBclose};
    for (int i = 0; i < 3; ++i) tabOrder[i]->SetTabOrder(i);

    EndLoading(this);
    // Bound once every control exists; each label then stands over its control.
    PCBLabel2->SetControl(SENumber);
    PCBLabel2->SetFocusControl(SENumber);
    PCBLabel1->SetControl(Edit1);
    PCBLabel1->SetFocusControl(Edit1);
}
