// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArrivalNote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "PdfWindowInterface.h"

// Built hidden; add() shows the line, and clear() hides it again.
ArrivalNote::ArrivalNote(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("arrivals"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("arrivalsText"));
    // Plain text, so that a title that looks like markup is shown as it is written.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    auto* show = new QPushButton(QString::fromUtf8("Показать &ждущие…"));
    show->setObjectName(QStringLiteral("showWaiting"));
    row->addWidget(show);
    m_text->setBuddy(show);
    // Clearing first forgets the noted paths and hides the line, since the list that opens shows
    // those documents anyway.
    connect(show, &QPushButton::clicked, this, [this] {
        clear();
        emit listAsked();
    });
    hide();
}

void ArrivalNote::add(const QString& path) {
    // A path noted again is not repeated. The sentence is rebuilt from every noted path in the
    // order they came, singular for one and plural for two or more.
    if (!m_paths.contains(path)) m_paths << path;
    QStringList titles;
    for (const QString& each : m_paths) titles << QString::fromUtf8("«%1»").arg(PrintedTitle(each));
    m_text->setText(QString::fromUtf8(m_paths.size() == 1 ? "Напечатан и ждёт: %1."
                                                          : "Напечатаны и ждут: %1.")
                        .arg(titles.join(QStringLiteral(", "))));
    show();
}

void ArrivalNote::clear() {
    m_paths.clear();
    m_text->clear();
    hide();
}
