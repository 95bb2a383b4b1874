// SPDX-License-Identifier: GPL-3.0-or-later
// The form's share of input meant for its controls: keys it previews and files dropped on it.
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "Forms.h"

namespace {

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

}  // namespace

bool TCustomForm::TakesInputFirst(TControl* control, QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (TCustomForm* form = control->ParentForm()) return form->PreviewKey(watched, event);
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (TCustomForm* form = control->ParentForm()) return form->FileDragEvent(watched, event);
            return false;
        default: return false;
    }
}

bool TCustomForm::PreviewKey(QObject* watched, QEvent* event) {
    if (!FKeyPreview) return false;
    // Qt hands a key the focused widget does not take on to its parents; the form has seen it
    // already, at the first of them.
    QWidget* first = QApplication::focusWidget();
    if (watched != (first ? static_cast<QObject*>(first) : View())) return false;
    auto* press = static_cast<QKeyEvent*>(event);
    int key = press->key();
    KeyDown(key, press->modifiers());
    return key == 0;
}

void TCustomForm::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TCustomForm::SetDragAcceptFiles(bool value) {
    FDragAcceptFiles = value;
    SyncView();
}

bool TCustomForm::FileDragEvent(QObject* watched, QEvent* event) {
    if (!FDragAcceptFiles) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    TDropFiles files{LocalFiles(drop->mimeData()), {}};
    if (files.Files.isEmpty()) return false;  // a text or anything else goes where Qt sends it
    // A copy, never a move: the source must not think the files are gone.
    if (!(drop->possibleActions() & Qt::CopyAction)) return false;
    if (event->type() != QEvent::Drop && OnAcceptFiles && !OnAcceptFiles(this, files.Files)) {
        // Turned down here, not offered to the control beneath as a text.
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() != QEvent::Drop) return true;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && View() && (widget == View() || View()->isAncestorOf(widget)))
        files.Point = widget->mapTo(View(), drop->position().toPoint());
    Deliver(WM_DROPFILES, reinterpret_cast<WPARAM>(&files));
    return true;
}

void TCustomForm::WndProc(TMessage& message) {
    if (message.Msg == WM_DROPFILES)
        WMDropFiles(message);
    else
        TWinControl::WndProc(message);
}

void TCustomForm::WMDropFiles(TMessage& message) {
    if (OnDropFiles) OnDropFiles(this, DropHandle(message)->Files);
}
