// SPDX-License-Identifier: GPL-3.0-or-later
#include "Calculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr int MaxDigits = 15;  // what a double holds exactly
constexpr char OkKey = '\r';   // the OK button's key, handled by the frame, not the arithmetic

}  // namespace

// The given value is shown as a finished result, so the first digit typed replaces it.
TCalculator::TCalculator(double value) { Show(value); }

bool TCalculator::Press(char key) {
    // Keys outside this set return false, so the popup can pass them on to its frame.
    if (key == 0 || std::string_view("0123456789.+-*/=CB").find(key) == std::string_view::npos)
        return false;
    if (key == 'C') {
        *this = TCalculator();
        return true;
    }
    // After an error, every other key is accepted but ignored until C is pressed.
    if (FError) return true;
    switch (key) {
        case '.': Point(); break;
        case 'B': BackSpace(); break;
        case '=': Equals(); break;
        case '+':
        case '-':
        case '*':
        case '/': Operation(key); break;
        default: Digit(key); break;
    }
    return true;
}

double TCalculator::Value() const { return FError ? 0 : FDisplay.toDouble(); }

void TCalculator::Digit(char digit) {
    // The first digit after a result or an operation starts a new number.
    if (FNewEntry) {
        FDisplay = QStringLiteral("0");
        FNewEntry = false;
    }
    // Once the display reaches 15 characters, further digits are dropped, and the point counts
    // toward that limit.
    if (FDisplay.size() >= MaxDigits) return;
    // A lone 0 is replaced, so typing 0 then 7 shows 7, not 07.
    if (FDisplay == u"0")
        FDisplay = QChar::fromLatin1(digit);
    else
        FDisplay += QChar::fromLatin1(digit);
}

void TCalculator::Point() {
    if (FNewEntry) {
        FDisplay = QStringLiteral("0");
        FNewEntry = false;
    }
    if (!FDisplay.contains(u'.')) FDisplay += u'.';
}

void TCalculator::BackSpace() {
    if (FNewEntry) return;  // a result is not edited
    FDisplay.chop(1);
    // Removing the last character leaves 0, never an empty display.
    if (FDisplay.isEmpty()) FDisplay = QStringLiteral("0");
}

void TCalculator::Operation(char operation) {
    // Chained operations go on from the result so far; a second operation in a row, with no
    // number typed between, only replaces the first.
    if (FOperation == 0)
        FAccumulator = Value();
    else if (!FNewEntry)
        Equals();
    // A division by zero in that step leaves the error and stores no new operation.
    if (FError) return;
    FOperation = operation;
    FNewEntry = true;
}

void TCalculator::Equals() {
    // FNewEntry is set even when no operation is pending, so the next digit starts a new number.
    FNewEntry = true;
    if (FOperation == 0) return;
    const double operand = Value();
    switch (FOperation) {
        case '+': FAccumulator += operand; break;
        case '-': FAccumulator -= operand; break;
        case '*': FAccumulator *= operand; break;
        // Division by zero yields NaN, which Show turns into the error display.
        case '/': FAccumulator = operand == 0 ? NAN : FAccumulator / operand; break;
        default: break;
    }
    FOperation = 0;
    Show(FAccumulator);
}

void TCalculator::Show(double value) {
    // Any infinite or NaN result shows E, and Value then reads as 0. Fifteen significant digits
    // show 0.1 + 0.2 as 0.3.
    FError = !std::isfinite(value);
    FDisplay = FError ? QStringLiteral("E")
                      : QString::number(value == 0 ? 0 : value, 'g', MaxDigits);  // no "-0"
    FNewEntry = true;
}

TCalculatorPopup::TCalculatorPopup(QWidget* owner, TAcceptEvent onAccept)
    : QFrame(owner, Qt::Popup), FOnAccept(std::move(onAccept)) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(2);
    FDisplay = new QLabel(this);
    FDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FDisplay->setBackgroundRole(QPalette::Base);
    FDisplay->setAutoFillBackground(true);
    FDisplay->setMinimumHeight(22);
    grid->addWidget(FDisplay, 0, 0, 1, 4);
    AddButton(QStringLiteral("C"), 'C', 1, 0);
    AddButton(QStringLiteral("←"), 'B', 1, 1);
    AddButton(QStringLiteral("÷"), '/', 1, 2);
    AddButton(QStringLiteral("×"), '*', 1, 3);
    const char* const digitRows[] = {"789", "456", "123"};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const char digit = digitRows[row][column];
            AddButton(QChar::fromLatin1(digit), digit, row + 2, column);
        }
    }
    AddButton(QStringLiteral("−"), '-', 2, 3);
    AddButton(QStringLiteral("+"), '+', 3, 3);
    AddButton(QStringLiteral("="), '=', 4, 3);
    // The 0 key spans two columns, and OK sits on row 5 beneath the = key.
    AddButton(QStringLiteral("0"), '0', 5, 0, 2);
    AddButton(QStringLiteral("."), '.', 5, 2);
    AddButton(QStringLiteral("OK"), OkKey, 5, 3);
}

void TCalculatorPopup::AddButton(const QString& caption, char key, int row, int column,
                                 int columnSpan) {
    auto* button = new QToolButton(this);
    button->setText(caption);
    // Buttons never take focus, so key presses keep reaching the frame's keyPressEvent.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(26 * columnSpan, 22);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(button, &QToolButton::clicked, this, [this, key] {
        // OK goes to Accept, which finishes any pending operation, and every other key goes to the
        // arithmetic.
        if (key == OkKey)
            Accept();
        else
            Press(key);
    });
    // The layout is the QGridLayout made in the constructor.
    static_cast<QGridLayout*>(layout())->addWidget(button, row, column, 1, columnSpan);
}

void TCalculatorPopup::Popup(double value) {
    // Each time the popup opens, a new calculation starts on the value it is given.
    FCalculator = TCalculator(value);
    FDisplay->setText(FCalculator.Display());
    adjustSize();
    QWidget* anchor = parentWidget();
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // If the popup would run past the bottom of the screen, it opens above the anchor instead.
        // Horizontally it stays inside the available area, and a popup wider than that area is
        // pinned to its left edge.
        if (at.y() + height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(at);
    show();
}

void TCalculatorPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: close(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: Accept(); return;
        case Qt::Key_Backspace: Press('B'); return;
        case Qt::Key_Delete: Press('C'); return;
        default: break;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        // Characters outside Latin-1 become 0, which Press refuses. A comma reads as the point,
        // and a lowercase c clears like C.
        char key = text[0].toLatin1();
        if (key == ',') key = '.';
        if (key == 'c') key = 'C';
        if (Press(key)) return;
    }
    // Keys the calculator refuses go to QFrame.
    QFrame::keyPressEvent(event);
}

bool TCalculatorPopup::Press(char key) {
    if (!FCalculator.Press(key)) return false;
    FDisplay->setText(FCalculator.Display());
    return true;
}

void TCalculatorPopup::Accept() {
    // Pressing = first finishes any pending operation, so 2 + 3 followed by OK gives 5.
    FCalculator.Press('=');
    const bool error = FCalculator.Error();
    const double value = FCalculator.Value();
    // Closed before the result goes out, as the receiver may open it again.
    close();
    // An error result closes the popup without sending a value.
    if (!error && FOnAccept) FOnAccept(value);
}
