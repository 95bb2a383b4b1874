// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include <algorithm>

// Example: screen x 0..1919, `other` x 0..999, size width 1200, least 600. roomRight is 920 and
// roomLeft is 0. The width shrinks to max(920, 600) = 920, and x = 1000, right beside `other`.
QRect PlaceBeside(const QRect& other, QSize size, QSize least, const QRect& screen) {
    size = size.boundedTo(screen.size());
    least = least.boundedTo(size);
    const int roomRight = screen.right() - other.right();
    const int roomLeft = other.left() - screen.left();
    const int room = std::max(roomRight, roomLeft);
    // Narrowing stops at `least`. Below that the window covers part of `other` instead.
    if (room < size.width()) size.setWidth(std::max(room, least.width()));
    int x;
    if (roomRight >= size.width())
        x = other.right() + 1;
    else if (roomLeft >= size.width())
        x = other.left() - size.width();
    else if (roomRight >= roomLeft)
        x = screen.right() + 1 - size.width();
    else
        x = screen.left();
    // Keeps the bottom on screen. The size was bounded to the screen above, so the clamp's lower
    // bound never exceeds its upper one.
    const int y = std::clamp(other.top(), screen.top(), screen.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}
