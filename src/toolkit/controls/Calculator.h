// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pop-up calculator of the numeric edit: a pocket calculator's arithmetic and the small
// frame that shows it.
#include <QFrame>
#include <QString>
#include <functional>

class QLabel;

// Left to right, as a pocket calculator works: 2 + 3 * 4 = gives 20.
class TCalculator {
public:
    explicit TCalculator(double value = 0);

    // The keys: '0'..'9', '.', '+', '-', '*', '/', '=', 'C' (clear all) and 'B' (back space).
    // False for any other key. After an error only 'C' does anything.
    bool Press(char key);
    const QString& Display() const { return FDisplay; }
    bool Error() const { return FError; }
    // The number shown.
    double Value() const;

private:
    void Digit(char digit);
    void Point();
    void BackSpace();
    void Operation(char operation);
    void Equals();
    void Show(double value);

    QString FDisplay;
    double FAccumulator = 0;
    char FOperation = 0;    // the operation waiting for its second operand, or 0
    bool FNewEntry = true;  // the next digit starts a new number
    bool FError = false;
};

// A Qt::Popup frame under its owner widget. Enter, '=' then OK, accepts; Esc, or a click
// elsewhere, closes it without a result.
class TCalculatorPopup : public QFrame {
public:
    using TAcceptEvent = std::function<void(double value)>;

    TCalculatorPopup(QWidget* owner, TAcceptEvent onAccept);

    // Starts over from `value` and shows the frame below the owner (above it when the screen
    // has no room below).
    void Popup(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddButton(const QString& caption, char key, int row, int column, int columnSpan = 1);
    bool Press(char key);
    void Accept();

    TCalculator FCalculator;
    QLabel* FDisplay = nullptr;
    TAcceptEvent FOnAccept;
};
