// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintMessages.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "PrintTexts.h"

namespace {

// The messages grow and shrink with what they say and push nothing but what lies below them;
// what does not fit the window scrolls with the window's one scroll area. A message that comes
// while the section is in sight is brought wholly into sight there, the top of it first.
class Messages : public QWidget {
public:
    Messages() { setObjectName(QStringLiteral("printMessages")); }

protected:
    bool event(QEvent* event) override {
        // A message's words changed, or one came or went.
        if (event->type() == QEvent::LayoutRequest)
            QTimer::singleShot(0, this, &Messages::bringIntoSight);
        return QWidget::event(event);
    }

private:
    void bringIntoSight() {
        if (!isVisible()) return;
        QScrollArea* area = nullptr;
        for (QWidget* up = parentWidget(); up && !area; up = up->parentWidget())
            area = qobject_cast<QScrollArea*>(up);
        if (!area || !area->widget()->isAncestorOf(this)) return;
        // Where everything stands once the change is laid out.
        if (window()->layout()) window()->layout()->activate();
        QScrollBar* bar = area->verticalScrollBar();
        const int height = area->viewport()->height();
        // Only while the user has the section in sight: its buttons' focus may have moved on,
        // disabled while they print.
        const QWidget* section = parentWidget();
        const QRect sectionShown(section->mapTo(area->widget(), QPoint()), section->size());
        if (sectionShown.bottom() < bar->value() || sectionShown.top() >= bar->value() + height)
            return;
        QRect said;
        for (const QWidget* message : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const auto* words = qobject_cast<const QLabel*>(message);
            if (message->isVisible() && !(words && words->text().isEmpty()))
                said |= message->geometry();
        }
        if (said.isEmpty()) return;
        const QRect shown(mapTo(area->widget(), said.topLeft()), said.size());
        int at = bar->value();
        if (shown.bottom() >= at + height) at = shown.bottom() + 1 - height;
        if (shown.top() < at) at = shown.top();
        bar->setValue(at);
    }
};

}  // namespace

QWidget* MessageRoom(std::initializer_list<QWidget*> messages) {
    auto* room = new Messages;
    auto* column = new QVBoxLayout(room);
    column->setContentsMargins(0, 0, 0, 0);
    // Words wrap at the room's width, never wider.
    for (QWidget* message : messages) {
        message->setMinimumWidth(1);
        column->addWidget(message);
    }
    column->addStretch();
    // Room for the instruction with its picture, or a few lines of a failure, kept in every
    // state, so that a message seldom changes the height of the window's contents.
    room->setMinimumHeight(room->fontMetrics().lineSpacing() * 9);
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
