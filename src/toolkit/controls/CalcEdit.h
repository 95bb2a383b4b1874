// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A numeric edit whose button opens a pop-up calculator.
#include <QPointer>

#include "ComboEdit.h"

class TCalculatorPopup;

class TRxCalcEdit : public TComboEdit {
public:
    explicit TRxCalcEdit(TComponent* owner);

    // The text read as a number: empty or unreadable text reads as 0, the number is rounded to
    // DecimalPlaces and, when MinValue < MaxValue, held between them.
    double Value() const;
    // Shows the value so read back; 0 is shown as empty text.
    void SetValue(double value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }
    // The digits the user may type after the decimal separator; 0 refuses the separator.
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int value);

    // Raises OnButtonClick, then opens the calculator on the current value unless ReadOnly.
    void ButtonClick() override;
    // The calculator while it is open, or null.
    QWidget* CalculatorPopup() const;

protected:
    ~TRxCalcEdit() override = default;
    void CMEnter(TMessage& message) override;
    void CMExit(TMessage& message) override;
    void Change() override;
    bool AcceptsText(const QString& text) const override;
    Qt::Alignment TextAlignment() const override;
    void ViewDropped() override;

private:
    double Bounded(double value) const;
    QString FormatValue(double value) const;

    double FMinValue = 0;
    double FMaxValue = 0;
    int FDecimalPlaces = 2;
    bool FReformatting = false;
    QPointer<TCalculatorPopup> FCalculator;
};
