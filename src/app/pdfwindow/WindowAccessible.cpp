// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Returns null for any other class, or for a PdfWindow that is not a top-level window. Qt then
// goes on to its other factories and its default interface.
QAccessibleInterface* AccessibleOfPdfWindow(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (className != QLatin1String("PdfWindow") || !widget || !widget->isWindow()) return nullptr;
    // The name of a window's interface is its title.
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void InstallPdfWindowAccessibility() {
    // A function-local static is initialised once, so repeated calls install the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleOfPdfWindow);
        return true;
    }();
    (void)installed;
}
