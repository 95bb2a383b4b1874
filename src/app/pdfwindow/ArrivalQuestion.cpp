// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArrivalQuestion.h"

#include <QMessageBox>
#include <QPushButton>

#include "PdfWindowInterface.h"

// Modal: exec() returns only once the user answers. The result is true only when the «Открыть»
// button was clicked, so Escape or closing the box both give false.
bool AskToOpenArrived(QWidget* parent, const QString& arrived, const QString& shown,
                      bool shownPrinted) {
    const QString title = PrintedTitle(arrived);
    const QString heading = QString::fromUtf8("Новый напечатанный документ");
    // NoButton, so the box holds only the two buttons added below.
    QMessageBox question(QMessageBox::Question, heading,
                         QString::fromUtf8("Из другой программы напечатан «%1». Открыть его вместо "
                                           "«%2»?")
                             .arg(title, shown),
                         QMessageBox::NoButton, parent);
    question.setObjectName(QStringLiteral("printedArrived"));
    question.setAccessibleName(heading);
    const QString waits =
        QString::fromUtf8("Если ответить «Нет», «%1» подождёт в списке напечатанных документов.")
            .arg(title);
    // When the shown document came from the printer, the warning that it will be deleted comes
    // before the sentence saying the new one will wait.
    question.setInformativeText(
        shownPrinted ? QString::fromUtf8("«%1» будет удалён: чтобы оставить его, ответьте «Нет» и "
                                         "сохраните его как PDF. %2")
                           .arg(shown, waits)
                     : waits);
    QPushButton* open = question.addButton(QString::fromUtf8("Открыть «%1»").arg(title),
                                           QMessageBox::AcceptRole);
    QPushButton* keep = question.addButton(QString::fromUtf8("Нет"), QMessageBox::RejectRole);
    // Both Enter and Escape land on «Нет», so no single key replaces the document shown.
    question.setDefaultButton(keep);
    question.setEscapeButton(keep);
    question.exec();
    return question.clickedButton() == open;
}
