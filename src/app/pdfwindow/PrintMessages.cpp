// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintMessages.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "PrintTexts.h"

QScrollArea* MessageRoom(std::initializer_list<QWidget*> messages) {
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    // Words wrap at the room's width, never wider.
    for (QWidget* message : messages) {
        message->setMinimumWidth(1);
        column->addWidget(message);
    }
    column->addStretch();
    auto* room = new QScrollArea;
    room->setObjectName(QStringLiteral("printMessages"));
    room->setFrameShape(QFrame::NoFrame);
    room->setWidgetResizable(true);
    room->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    room->setWidget(inside);
    inside->setBackgroundRole(QPalette::Window);
    room->viewport()->setBackgroundRole(QPalette::Window);
    // Room for the instruction with its picture, or a few lines of a failure.
    room->setMinimumHeight(room->fontMetrics().lineSpacing() * 9);
    room->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    room->setFocusPolicy(Qt::NoFocus);  // words to read, nothing to do
    return room;
}

QString PutBackInstruction(const QString& document, int sheets) {
    if (sheets == 1)
        return QString::fromUtf8(
                   "Когда выйдет лист «%1», положите его обратно в лоток как есть, не "
                   "переворачивая, затем нажмите «Печатать обороты».")
            .arg(document);
    return QString::fromUtf8(
               "Когда выйдут все листы «%1» (%2), положите стопку обратно в лоток как есть, не "
               "переворачивая, затем нажмите «Печатать обороты».")
        .arg(document, SheetCount(sheets));
}

QString DropFailedText(const QString& document, const QString& folder) {
    return QString::fromUtf8(
               "Печать «%1» не удалось убрать из «%2»: при следующем запуске она будет "
               "предложена снова. Проверьте права на эту папку и откажитесь от печати ещё раз.")
        .arg(document, folder);
}
