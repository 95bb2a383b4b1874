// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessible.h"

#include <QAccessibleWidget>

#include "Control.h"
#include "ViewBridge.h"
#include "WinControl.h"

namespace {

class TAccessibleView : public QAccessibleWidget {
public:
    TAccessibleView(QWidget* view, QAccessible::Role role) : QAccessibleWidget(view, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            if (const TControl* control = ControlOfView(object())) return control->AccessibleName();
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Labelled)) return related;
        const TControl* control = ControlOfView(object());
        const TControl* named = control ? control->LabelFor() : nullptr;
        if (QAccessibleInterface* iface = named && named->View()
                                              ? QAccessible::queryAccessibleInterface(named->View())
                                              : nullptr)
            related.append({iface, QAccessible::Labelled});
        return related;
    }
};

QAccessibleInterface* AccessibleOfView(const QString&, QObject* object) {
    const TControl* control = ControlOfView(object);
    if (!control || control->AccessibleRole() == QAccessible::NoRole) return nullptr;
    return new TAccessibleView(static_cast<QWidget*>(object), control->AccessibleRole());
}

}  // namespace

void InstallAccessibility() {
    // Qt asks the factories installed last first, so ours comes before Qt's own for widgets.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleOfView);
        return true;
    }();
    (void)installed;
}

TControl* ControlOfView(const QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    // The bridge that hands the view's events to the control lives inside the view, and goes
    // first when the control lets go of it.
    for (QObject* child : object->children())
        if (const auto* bridge = dynamic_cast<const TViewBridge*>(child))
            return bridge->Control()->View() == object ? bridge->Control() : nullptr;
    return nullptr;
}
