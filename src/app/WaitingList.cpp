// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitingList.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "Inbox.h"
#include "PdfWindowInterface.h"

// m_open is called with the chosen file's path when a row is opened; TForm1 passes OpenPdf. The
// parent keeps the dialog with the main window.
WaitingList::WaitingList(std::function<void(const QString&)> open, QWidget* parent)
    : QDialog(parent), m_open(std::move(open)) {
    setObjectName(QStringLiteral("waitingDocuments"));
    const QString title = QString::fromUtf8("Напечатанные документы");
    setWindowTitle(title);
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromUtf8(
        "Эти документы напечатаны из других программ. Откройте или удалите их; новые — сверху. "
        "Открытый документ уходит из списка, когда вы закрываете его окно."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_rows = new QListWidget;
    m_rows->setObjectName(QStringLiteral("waitingRows"));
    m_rows->setAccessibleName(QString::fromUtf8("Ждущие документы"));
    intro->setBuddy(m_rows);
    layout->addWidget(m_rows, 1);

    auto* buttons = new QHBoxLayout;
    m_openButton = new QPushButton(QString::fromUtf8("&Открыть"));
    m_openButton->setObjectName(QStringLiteral("openWaiting"));
    m_openButton->setDefault(true);
    m_discard = new QPushButton(QString::fromUtf8("&Удалить…"));
    m_discard->setObjectName(QStringLiteral("discardWaiting"));
    auto* close = new QPushButton(QString::fromUtf8("&Закрыть"));
    buttons->addWidget(m_openButton);
    buttons->addWidget(m_discard);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_openButton, &QPushButton::clicked, this, &WaitingList::openChosen);
    connect(m_discard, &QPushButton::clicked, this, &WaitingList::discardChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_rows, &QListWidget::itemActivated, this, &WaitingList::openChosen);
    const int line = fontMetrics().lineSpacing();
    // The size is in text lines, 28 by 16 line spacings; a 17-pixel line gives 476 by 272.
    resize(line * 28, line * 16);
}

QString WaitingList::ArrivalText(const QDateTime& time) {
    // The year is shown only for documents from earlier years.
    const bool thisYear = time.date().year() == QDate::currentDate().year();
    return QLocale(QLocale::Russian)
        .toString(time, thisYear ? QStringLiteral("d MMMM, HH:mm")
                                 : QStringLiteral("d MMMM yyyy, HH:mm"));
}

void WaitingList::Refresh() {
    // The current row is kept by path, so it survives the rebuild. If that file is gone, the first
    // row is chosen at 714.
    const QString kept = chosen();
    m_rows->clear();
    // Rows follow WaitingDocuments' order. The path is stored under UserRole, while the text shows
    // the print title and the file's modification time.
    for (const QString& path : WaitingDocuments()) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8("«%1» — %2")
                .arg(PrintedTitle(path), ArrivalText(QFileInfo(path).lastModified())),
            m_rows);
        item->setData(Qt::UserRole, path);
        if (path == kept) m_rows->setCurrentItem(item);
    }
    if (!m_rows->currentItem() && m_rows->count() > 0) m_rows->setCurrentRow(0);
    // With no rows, Open and Delete are disabled.
    m_openButton->setEnabled(!Empty());
    m_discard->setEnabled(!Empty());
}

bool WaitingList::Empty() const { return m_rows->count() == 0; }

void WaitingList::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The list is rebuilt each time the dialog becomes active, so files added or removed while it
    // was in the background show up.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Refresh();
}

QString WaitingList::chosen() const {
    const QListWidgetItem* item = m_rows->currentItem();
    // With no current row the result is an empty string, which openChosen and discardChosen treat
    // as nothing to do.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void WaitingList::openChosen() {
    const QString path = chosen();
    if (path.isEmpty()) return;
    // The last one goes to the PDF window and the list with it; others stay offered.
    if (m_rows->count() == 1) close();
    m_open(path);
}

void WaitingList::discardChosen() {
    const QString path = chosen();
    if (path.isEmpty()) return;
    const QString title = QString::fromUtf8("Удаление документа");
    // With NoButton, only the two buttons added below appear. "Нет" is both the default and the
    // escape button, so Enter, Escape or closing the box keeps the file.
    QMessageBox question(QMessageBox::Question, title,
                         QString::fromUtf8("Удалить напечатанный документ «%1»? Открыть его "
                                           "будет уже нельзя.")
                             .arg(PrintedTitle(path)),
                         QMessageBox::NoButton, this);
    question.setObjectName(QStringLiteral("discardQuestion"));
    question.setAccessibleName(title);
    QPushButton* discard =
        question.addButton(QString::fromUtf8("Удалить"), QMessageBox::DestructiveRole);
    QPushButton* keep = question.addButton(QString::fromUtf8("Нет"), QMessageBox::RejectRole);
    question.setDefaultButton(keep);
    question.setEscapeButton(keep);
    question.exec();
    // Any outcome other than a click on "Удалить" leaves the file in place.
    if (question.clickedButton() != discard) return;
    // A failed removal is reported, and the list is still refreshed to show the inbox as it is.
    if (!DiscardWaiting(path))
        QMessageBox::warning(this, title,
                             QString::fromUtf8("Не удалось удалить «%1».").arg(PrintedTitle(path)));
    Refresh();
    // Once the last document is removed, the dialog closes.
    if (Empty()) close();
}
