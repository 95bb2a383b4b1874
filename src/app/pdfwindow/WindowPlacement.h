// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a window goes beside another so that it covers as little of it as the screen allows.
#include <QRect>

// The frame of a window of `size` (its frame included) beside `other` within `screen`, the
// screen's free area: to the right of it where there is room, else to the left; narrower, down
// to `least`, rather than over `other`; else on the side with more room and over `other` only as
// far as it must. Level with `other`'s top, moved up only as far as the screen's bottom needs. A
// window larger than the screen is made smaller.
QRect PlaceBeside(const QRect& other, QSize size, QSize least, const QRect& screen);
