// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestingControl.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>

namespace {

// The name of the dynamic property that marks a control as resting.
const char* RestingProperty = "restingControl";

// Declared ahead so the filter can end a rest when the focus leaves.
void SetResting(QAbstractButton* control, bool resting);

// The one place a resting control's input is dropped.
class Rest : public QObject {
public:
    using QObject::QObject;

protected:
    // Each filter is installed on the button it belongs to, which is what lets `watched` be cast
    // to that button.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = static_cast<QAbstractButton*>(watched);
        // A control that is not resting gets every event.
        if (!Resting(control)) return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Tab and Backtab pass so the focus can still leave. Any other key is swallowed,
            // including Space, which would press the button.
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // Shortcut covers mnemonics, so a resting control cannot be clicked from the keyboard
            // either.
            return true;
        case QEvent::FocusOut: {
            // Another window or a popup in front: the focus comes back here.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            // The rest ends first, which restores the palette, and then the control is disabled.
            // Returning false still lets the control handle its focus loss.
            SetResting(control, false);
            control->setEnabled(false);
            return false;
        }
        default:
            return false;
        }
    }
};

// The disabled colours in the enabled control, so that it looks as it would have.
QPalette Greyed(QPalette palette) {
    // Copies the disabled colours into the active and inactive groups for these four roles.
    for (const QPalette::ColorRole role :
         {QPalette::ButtonText, QPalette::WindowText, QPalette::Text, QPalette::Button})
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, role, palette.color(QPalette::Disabled, role));
    return palette;
}

void SetResting(QAbstractButton* control, bool resting) {
    // Does nothing when the state is unchanged, so the palette is never greyed twice.
    if (Resting(control) == resting) return;
    control->setProperty(RestingProperty, resting);
    if (!resting) {
        // Back to a default palette; any palette set on the control before is not kept.
        control->setPalette(QPalette());
        return;
    }
    // At most one filter per control: an existing Rest child is reused. The filter stays installed
    // and lets everything through while the control is not resting.
    if (!control->findChild<Rest*>(QString(), Qt::FindDirectChildrenOnly))
        control->installEventFilter(new Rest(control));
    control->setPalette(Greyed(control->palette()));
}

}  // namespace

bool Resting(const QAbstractButton* control) { return control->property(RestingProperty).toBool(); }

// There are three cases: usable controls are enabled, an enabled control holding the focus rests,
// and any other control is disabled outright.
void SetUsable(QAbstractButton* control, bool usable) {
    if (usable) {
        SetResting(control, false);
        control->setEnabled(true);
    } else if (control->isEnabled() && control->hasFocus()) {
        SetResting(control, true);
    } else {
        SetResting(control, false);
        control->setEnabled(false);
    }
}
