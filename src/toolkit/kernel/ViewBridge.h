// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands the Qt events of a control's view to the control, in one place; a double click comes as
// the press it stands for.
#include <QObject>

class TControl;

class TViewBridge : public QObject {
public:
    explicit TViewBridge(TControl* control) : FControl(control) {}
    TControl* Control() const { return FControl; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TControl* FControl;
};
