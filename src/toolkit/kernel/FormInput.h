// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input a form may take before the control it is meant for: files dropped on the window
// (DragAcceptFiles, WM_DROPFILES) and keys seen first (KeyPreview, OnKeyDown).
#include <QPoint>
#include <QStringList>
#include <functional>

#include "Messages.h"

class TComponent;

constexpr UINT WM_DROPFILES = 0x0233;

// What a WM_DROPFILES carries in its WParam while it is being sent: the local files dropped, in
// the order the drag listed them, and the point of the drop in the form's client area.
struct TDropFiles {
    QStringList Files;
    QPoint Point;
};
using HDROP = const TDropFiles*;
inline HDROP DropHandle(const TMessage& message) {
    return reinterpret_cast<HDROP>(message.WParam);
}

using TDropFilesEvent = std::function<void(TComponent* sender, const QStringList& files)>;
// Whether the form would take these files if they were dropped; a drag it would not take is
// refused while it is over the window, so that the pointer says so.
using TAcceptFilesEvent = std::function<bool(TComponent* sender, const QStringList& files)>;
// A handler that takes the key sets it to 0: the control it was meant for never gets it.
using TKeyEvent = std::function<void(TComponent* sender, int& key, Qt::KeyboardModifiers shift)>;
