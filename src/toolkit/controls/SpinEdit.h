// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An edit for a whole number, with small up and down buttons at its right end.
#include <QPointer>

#include "Edit.h"

class QKeyEvent;
class QTimer;
class QWheelEvent;
class QToolButton;

class TSpinEdit : public TCustomEdit {
public:
    explicit TSpinEdit(TComponent* owner);

    // The bounds hold the number only while they differ; equal bounds leave it free. Setting
    // them leaves the text as it is.
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value) { FMinValue = value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value) { FMaxValue = value; }

    // The text read as a decimal whole number with an optional sign, not held to the bounds
    // (the user may have typed past them); anything else, or a number outside 32 bits, reads
    // as MinValue.
    int Value() const;
    // Shows the value held to the bounds.
    void SetValue(int value);

protected:
    void CMExit(TMessage& message) override;
    void SyncView() override;
    void BoundsChanged() override;
    bool ViewEvent(QObject* watched, QEvent* event) override;

private:
    int Bounded(int value) const;
    // What the buttons and the arrow keys do: the value read plus `delta`, held to the bounds
    // and to the 32-bit range.
    void Step(int delta);
    void MakeButtons();
    bool KeyDown(const QKeyEvent& key);
    void MouseWheel(const QWheelEvent& wheel);
    void ButtonDown(QToolButton* button);
    void Repeat();
    void ArrangeButtons();

    int FMinValue = 0;
    int FMaxValue = 0;
    int FWheelAngle = 0;  // turned short of a whole notch so far
    QPointer<QToolButton> FUpButton;
    QPointer<QToolButton> FDownButton;
    QPointer<QToolButton> FHeldButton;  // the button being held down, while the repeat runs
    QPointer<QTimer> FRepeatTimer;
};
