// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drag over a widget and a drop on it, as Qt delivers them, offering a copy or a move, with
// Shift held: Qt then proposes the move, and only a handler that asks for the copy gets one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

struct DropOutcome {
    bool taken = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

inline DropOutcome DragAndDrop(QWidget* target, QMimeData& data) {
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::ShiftModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return {};
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(drop.proposedAction(), Qt::MoveAction) << "Shift no longer proposes a move";
    QApplication::sendEvent(target, &drop);
    return {drop.isAccepted(), drop.dropAction()};
}

inline void SetLocalFiles(QMimeData& data, const QStringList& files) {
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
}
