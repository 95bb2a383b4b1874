// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture at the top-left corner of its bounds.
#include <QPixmap>

#include "Control.h"

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    const QPixmap& Picture() const { return FPicture; }
    void SetPicture(const QPixmap& picture);

protected:
    ~TImage() override = default;
    void Paint() override;

private:
    QPixmap FPicture;
};
