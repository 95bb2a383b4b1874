// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the layer's controls speak to screen readers. Qt's accessibility asks for an interface of
// each widget; a view whose widget Qt knows (a line edit, a push button) keeps Qt's own, told
// its name by the control, and every other view (a form, a label or a line the control paints)
// gets one that asks its control for the role, the name and the control it names.
class QObject;
class TControl;

// Installs, once, the factory that answers for the views of the layer's controls.
void InstallAccessibility();
// The control whose view `object` is; null for any other object, or a view let go of.
TControl* ControlOfView(const QObject* object);
