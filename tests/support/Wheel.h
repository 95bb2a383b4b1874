// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the mouse wheel over a widget, the way the window system hands Qt a wheel event: Qt's
// test library has no wheel of its own.
#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>

// `angle` in eighths of a degree, 120 to a notch of an ordinary wheel; positive turns it away
// from the user. A touchpad also reports `pixels`, in small steps.
inline void TurnWheel(QWidget* widget, int angle, int pixels = 0) {
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(0, pixels), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // A wheel event from the window system goes on to the parent when the widget leaves it.
    // Sending would make it one of the program's own, which stops at the widget.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(widget, &wheel);
}
