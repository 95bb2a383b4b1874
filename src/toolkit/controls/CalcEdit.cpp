// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalcEdit.h"

#include <QLocale>
#include <QPainter>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

#include "Calculator.h"
#include "PaintedPixmap.h"

namespace {

QPixmap CalculatorGlyph() {
    return PaintedPixmap(QSize(16, 16), [](QPainter& p) {
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(2.5, 0.5, 11, 15));  // through pixel centres: whole-pixel outline
        p.fillRect(4, 2, 8, 3, QColor(200, 230, 200));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                p.fillRect(4 + 3 * column, 7 + 3 * row, 2, 2, Qt::black);
    });
}

// Either separator reads as the decimal point; anything else that is not a number reads as 0.
double ParseNumber(QString text) {
    text.replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

}  // namespace

TRxCalcEdit::TRxCalcEdit(TComponent* owner) : TComboEdit(owner) { SetGlyph(CalculatorGlyph()); }

double TRxCalcEdit::Value() const { return Bounded(ParseNumber(Text())); }

void TRxCalcEdit::SetValue(double value) { SetText(FormatValue(value)); }

void TRxCalcEdit::SetDecimalPlaces(int value) { FDecimalPlaces = std::clamp(value, 0, 15); }

double TRxCalcEdit::Bounded(double value) const {
    const double scale = std::pow(10.0, FDecimalPlaces);
    if (std::isfinite(value * scale)) value = std::round(value * scale) / scale;
    if (FMinValue < FMaxValue) value = std::clamp(value, FMinValue, FMaxValue);
    return value == 0 ? 0 : value;  // no negative zero
}

QString TRxCalcEdit::FormatValue(double value) const {
    value = Bounded(value);
    if (value == 0) return {};
    QString text = QString::number(value, 'f', FDecimalPlaces);
    if (FDecimalPlaces > 0) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    if (QLocale().decimalPoint() == u",") text.replace(u'.', u',');
    return text;
}

bool TRxCalcEdit::AcceptsText(const QString& text) const {
    if (!TComboEdit::AcceptsText(text)) return false;
    // Digits with at most one separator and DecimalPlaces digits after it; a minus sign in
    // front only when the range allows negatives. A lone sign or separator is a number being
    // typed.
    qsizetype i = 0;
    if (!text.isEmpty() && text.front() == u'-') {
        if (FMinValue >= 0) return false;
        i = 1;
    }
    bool point = false;
    int fraction = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (point && ++fraction > FDecimalPlaces) return false;
        } else if ((c == u'.' || c == u',') && !point && FDecimalPlaces > 0) {
            point = true;
        } else {
            return false;
        }
    }
    return true;
}

Qt::Alignment TRxCalcEdit::TextAlignment() const {
    return Focused() ? Qt::AlignLeft : Qt::AlignRight;
}

void TRxCalcEdit::CMEnter(TMessage& message) {
    AlignmentChanged();
    TComboEdit::CMEnter(message);
}

void TRxCalcEdit::CMExit(TMessage& message) {
    // Leaving shows the number in its plain form ("007" as "7", "0" as nothing). The value read
    // stays the same, so it is not reported as a change.
    {
        QScopedValueRollback reformatting(FReformatting, true);
        SetText(FormatValue(Value()));
    }
    AlignmentChanged();
    TComboEdit::CMExit(message);
}

void TRxCalcEdit::Change() {
    if (!FReformatting) TComboEdit::Change();
}

void TRxCalcEdit::ButtonClick() {
    TComboEdit::ButtonClick();
    if (!View() || ReadOnly()) return;
    if (!FCalculator)
        FCalculator =
            new TCalculatorPopup(View(), [this](double value) { React([&] { SetValue(value); }); });
    FCalculator->Popup(Value());
}

void TRxCalcEdit::ViewDropped() {
    TComboEdit::ViewDropped();
    FCalculator = nullptr;
}

QWidget* TRxCalcEdit::CalculatorPopup() const {
    return FCalculator && FCalculator->isVisible() ? FCalculator.data() : nullptr;
}
