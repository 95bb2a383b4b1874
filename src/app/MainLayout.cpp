// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls: kinds, texts, places and settings.
#include <QRegularExpression>

#include "Artwork.h"
#include "Layout.h"
#include "Main.h"

namespace {

// The runs of five or more spaces in this text are the gaps that PlaceOverGap covers with
// RxLabel3, RxLabel10 and RxLabel11 (gaps 0, 1 and 2, in that order). Changing the wording or the
// number of spaces moves the numbers with it, and removing a run leaves a number unplaced.
const char* const Step1Text =
    "В конце вашего документа добавьте ещё             пустых страниц (Ctrl+Enter-Новая "
    "страница) Это у вас получается              страниц на             листов";
// This step has no run of five spaces, so no number is placed over it.
const char* const Step2Text =
    "В Word установите(не обязательно) номера страниц - МЕНЮ: \"Вставка\\Номера страниц\", "
    "нажмите Ctrl+P, Выберите принтер Laser Jet, Нажмите кнопку \"Свойства\", Выберите "
    "страницу \"Окончательная обработка\", В пункте \"Опции документа\" установите \"2 страниц "
    "на листе\", Уберите все галочки из нижних пунктов если они установлены, Нажмите ОК";
// The run of spaces before "хороших" is this sentence's only gap, and RxLabel13 is placed over it.
const char* const Step3Text =
    "Копируйте в карман следующие номера, и вставти их в пункт \"номера:\" (в окне печати "
    "Word), Укажите \"число копий\", Установите \"разобрать по копиям\", Вставти          "
    "хороших бумаг на принтер, и нажмите ОК для начало печати";
const char* const Step4Text =
    "Поднимите все распечатанные листы в верх, и положите их в латок принтера как поднимали "
    "(без никаких проворотов). В Word нажмите Ctrl+P, Копируйте в карман следующие номера, и "
    "вставти их в пункт \"номера:\" (в окне печати Word), и нажмите ОК для начало печати";
const char* const CreditText =
    "Moravel — программы для дома и офиса.\n"
    "Разработка программ на заказ: +7 (000) 555-01-23, 555-01-24";

// Each band is 590 wide, the window width given to BeginWindowLayout, and draws only its bottom
// line. The bands' tops and heights tile down the window: 0+49=49 is Bevel2's top, 49+58=107 is
// Bevel3's, 107+79=186 is Bevel4's, 186+95=281 is Bevel5's, and 281+95=376.
TBevel* MakeBand(TForm* form, const char* name, int top, int height) {
    auto* bevel = Make<TBevel>(form, name, 0, top, 590, height);
    bevel->SetShape(bsBottomLine);
    bevel->SetAlign(alTop);
    return bevel;
}

// The style set is replaced by bold alone, so any italic or underline set earlier is dropped.
void SetBold(TControl* control) { control->Font().SetStyle({fsBold}); }

// A step caption: "Шаг N." with the label's own size and shadow.
TRxLabel* MakeStepCaption(TForm* form, const char* name, int top, const char* text) {
    auto* label = Make<TRxLabel>(form, name, 8, top, 34, 13);
    label->SetCaption(Utf8(text));
    return label;
}

// A fixed-size bold sentence with its shadow below and to the right.
TRxLabel* MakeSentence(TForm* form, const char* name, int left, int top, int width, int height,
                       const char* text) {
    auto* label = Make<TRxLabel>(form, name, left, top, width, height);
    // With autosize off, the given width and height hold, and word wrap breaks the text inside
    // that width. PlaceOverGap measures the gaps in this wrapped text.
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetShadowPos(spRightBottom);
    SetBold(label);
    label->SetCaption(Utf8(text));
    return label;
}

// A number shown inside a sentence, over one of its gaps.
TRxLabel* MakeNumber(TForm* form, const char* name, int left, int top, int width, int height) {
    // The number reuses the sentence's bold and shadow and starts as "0". Wrapping is then turned
    // off so the figure stays on one line, centred over the gap.
    auto* label = MakeSentence(form, name, left, top, width, height, "0");
    label->SetWordWrap(false);
    label->SetAlignment(taCenter);
    return label;
}

// Puts `number` over the gap-th run of spaces in `sentence`, wherever the font wrapped it.
void PlaceOverGap(TRxLabel* number, const TRxLabel* sentence, int gap) {
    // Runs are counted in caption order from 0, so gap 1 is the second run. The pattern is static,
    // so it is built only once.
    static const QRegularExpression spaces(QStringLiteral(" {5,}"));
    auto runs = spaces.globalMatch(sentence->Caption());
    for (int i = 0; runs.hasNext(); ++i) {
        const QRegularExpressionMatch run = runs.next();
        // Runs before the wanted one are skipped. If the caption has fewer runs than gap+1, the
        // loop ends and the number keeps the bounds Make gave it.
        if (i != gap) continue;
        // The run's rectangle is relative to the sentence label, so the label's Left and Top are
        // added to get window coordinates. For example, a run at (253,14) inside RxLabel2 at
        // (8,56) puts the number at (261,70). The number takes the run's width but keeps its own
        // height.
        const TRect where =
            sentence->TextRunRect(int(run.capturedStart()), int(run.capturedLength()));
        number->SetBounds(sentence->Left() + where.Left, sentence->Top() + where.Top, where.Width(),
                          number->Height());
        return;
    }
}

}  // namespace

void TForm1::CreateLayout() {
    BeginWindowLayout(this, "Form1", "Moravel. Распечатка книжки на Laser Jet", 590, 414);
    SetIcon(MakerIcon());
    // A PDF dropped anywhere on the window, or Ctrl+O wherever the focus is, opens it.
    SetDragAcceptFiles(true);
    SetKeyPreview(true);

    Bevel5 = MakeBand(this, "Bevel5", 281, 95);
    Bevel4 = MakeBand(this, "Bevel4", 186, 95);
    Bevel3 = MakeBand(this, "Bevel3", 107, 79);
    Bevel2 = MakeBand(this, "Bevel2", 49, 58);
    Bevel1 = MakeBand(this, "Bevel1", 0, 49);

    // A width of 232 with wrapping gives two lines of 13 pixels, a height of 26, left of the count
    // field at 256.
    Label1 = Make<TLabel>(this, "Label1", 8, 9, 232, 26);
    SetBold(Label1);
    Label1->SetWordWrap(true);
    Label1->SetCaption(Utf8("Введите количество страниц в вашем документе"));

    RxLabel1 = MakeStepCaption(this, "RxLabel1", 40, "Шаг 1.");
    RxLabel2 = MakeSentence(this, "RxLabel2", 8, 56, 579, 30, Step1Text);
    // These bounds are only starting places; PlaceOverGap moves the numbers after loading.
    RxLabel3 = MakeNumber(this, "RxLabel3", 261, 56, 47, 13);
    RxLabel4 = MakeStepCaption(this, "RxLabel4", 110, "Шаг 2.");
    RxLabel5 = MakeSentence(this, "RxLabel5", 8, 126, 574, 56, Step2Text);
    RxLabel6 = MakeStepCaption(this, "RxLabel6", 188, "Шаг 3.");
    RxLabel7 = MakeSentence(this, "RxLabel7", 8, 204, 572, 42, Step3Text);
    // Steps 3 and 4 respond to clicks (RxLabel7Click, RxLabel9Click), which the hand cursor and
    // the "copy" hint show.
    RxLabel7->SetCursor(crHandPoint);
    RxLabel7->SetHint(Utf8("Копировать"));
    RxLabel7->SetShowHint(true);
    RxLabel8 = MakeStepCaption(this, "RxLabel8", 283, "Шаг 4.");
    RxLabel9 = MakeSentence(this, "RxLabel9", 8, 299, 570, 41, Step4Text);
    RxLabel9->SetCursor(crHandPoint);
    RxLabel9->SetHint(Utf8("Копировать"));
    RxLabel9->SetShowHint(true);
    RxLabel10 = MakeNumber(this, "RxLabel10", 141, 70, 48, 13);
    RxLabel11 = MakeNumber(this, "RxLabel11", 261, 70, 47, 13);
    // Only the three numbers in step 1 get yellow with a navy shadow; RxLabel13 keeps
    // MakeSentence's colours.
    for (TRxLabel* number : {RxLabel3, RxLabel10, RxLabel11}) {
        number->Font().SetColor(clYellow);
        number->SetShadowColor(clNavy);
    }
    RxLabel12 = MakeSentence(this, "RxLabel12", 103, 382, 425, 28, CreditText);
    RxLabel12->Font().SetColor(clBlue);
    RxLabel12->SetShadowColor(clWhite);
    RxLabel12->SetCursor(crHandPoint);
    RxLabel13 = MakeNumber(this, "RxLabel13", 432, 218, 33, 12);
    // Unlike the other numbers, this one wraps again within its 33-pixel width.
    RxLabel13->SetWordWrap(true);

    Image1 = Make<TImage>(this, "Image1", 58, 379, 32, 32);
    Image1->SetPicture(MakerIcon().pixmap(32));
    Image1->SetAccessibleName(QStringLiteral("Moravel"));

    RxCalcEdit1 = Make<TRxCalcEdit>(this, "RxCalcEdit1", 256, 11, 121, 21);
    // Three digits and a maximum of 999 keep the count at MainWindowLargestCount. PdfOpened checks
    // MaxValue, so a document longer than that leaves the field unchanged.
    RxCalcEdit1->SetMaxLength(3);
    // With no decimals, only whole page counts are entered.
    RxCalcEdit1->SetDecimalPlaces(0);
    RxCalcEdit1->SetMaxValue(999);
    RxCalcEdit1->SetButtonHint(Utf8("Калькулятор"));
    RxCalcEdit1->SetShowHint(true);

    Button1 = Make<TButton>(this, "Button1", 512, 384, 75, 25);
    Button1->SetCaption(Utf8("Выход"));
    // As the cancel button, it is pressed by Escape.
    Button1->SetCancel(true);

    const QPixmap copyGlyph = CopyGlyph();
    auto makePageList = [&](const char* name, int left, int top) {
        auto* edit = Make<TComboEdit>(this, name, left, top, 571, 21);
        edit->SetGlyph(copyGlyph);
        edit->SetButtonHint(Utf8("Копировать"));
        edit->SetShowHint(true);
        return edit;
    };
    Edit1 = makePageList("Edit1", 9, 252);
    Edit2 = makePageList("Edit2", 8, 346);

    RadioGroup1 = Make<TRadioGroup>(this, "RadioGroup1", 399, 3, 178, 34);
    RadioGroup1->SetCaption(Utf8("Число страниц на листе"));
    // Item index i becomes 2 << i pages per side in EnsurePdfWindow: 0 gives 2, 1 gives 4 and 2
    // gives 8. Index 0 matches FPageMode's starting 0.
    RadioGroup1->SetItems({QStringLiteral("2 "), QStringLiteral("4 "), QStringLiteral("8 ")});
    RadioGroup1->SetColumns(3);
    RadioGroup1->SetItemIndex(0);

    BitBtn1 = Make<TBitBtn>(this, "BitBtn1", 8, 382, 43, 28);
    BitBtn1->SetGlyph(StockGlyph(bkAbort));
    BitBtn1->SetCaption(QStringLiteral("&"));
    // The cross says nothing read aloud; the button is named by what it does.
    BitBtn1->SetAccessibleName(Utf8("Перепечатать лист"));

    // The labels name the controls under them; each page list is named by its step and run.
    Label1->SetFocusControl(RxCalcEdit1);
    RxLabel6->SetFocusControl(Edit1);
    RxLabel8->SetFocusControl(Edit2);
    // Each page list's name begins with its step caption, so a screen reader names the step along
    // with the run.
    Edit1->SetAccessibleName(RxLabel6->Caption() +
                             Utf8(" Номера первого прогона (лицевые стороны)"));
    Edit2->SetAccessibleName(RxLabel8->Caption() + Utf8(" Номера второго прогона (обороты)"));

    // Tab order: the count, the choice, both page lists, exit, reprint.
    TWinControl* const tabOrder[] = {RxCalcEdit1, RadioGroup1, Edit1, Edit2, Button1, BitBtn1};
    // 6 is the length of tabOrder, so adding a control to the array also means raising this count.
    for (int i = 0; i < 6; ++i) tabOrder[i]->SetTabOrder(i);

    // Gaps are placed only after loading ends, so the measurement sees the sentences with the
    // fonts and bounds set above.
    EndLoading(this);
    // The numbers go over the gaps of their sentences, wherever the font in use wrapped them.
    PlaceOverGap(RxLabel3, RxLabel2, 0);
    PlaceOverGap(RxLabel10, RxLabel2, 1);
    PlaceOverGap(RxLabel11, RxLabel2, 2);
    PlaceOverGap(RxLabel13, RxLabel7, 0);
}
