// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a window as a screen reader reads it, through Qt's accessibility: each view's
// interface and its relations.
#include <QAccessible>
#include <QObject>
#include <QWidget>
#include <vector>

#include "QStringPrinting.h"

inline QAccessibleInterface* AccessibleOf(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

inline QString AccessibleName(QObject* object) {
    QAccessibleInterface* iface = AccessibleOf(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The objects whose interfaces stand in `relation` to `object`'s: with QAccessible::Label, the
// labels that name it; with QAccessible::Labelled, the controls it names.
inline std::vector<QObject*> Related(QObject* object, QAccessible::Relation relation) {
    std::vector<QObject*> related;
    if (QAccessibleInterface* iface = AccessibleOf(object))
        for (const auto& [other, kind] : iface->relations(relation))
            if (other && (kind & relation)) related.push_back(other->object());
    return related;
}
