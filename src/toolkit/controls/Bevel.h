// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An etched line that marks off a band of a form.
#include "Control.h"

enum TBevelShape { bsBottomLine, bsTopLine, bsFrame };

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* owner);

    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape shape);

    QAccessible::Role AccessibleRole() const override { return QAccessible::Separator; }

protected:
    ~TBevel() override = default;
    void Paint() override;

private:
    TBevelShape FShape = bsBottomLine;
};
