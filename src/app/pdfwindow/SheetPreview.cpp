// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetPreview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>

#include "FailureText.h"
#include "OpenedPdf.h"
#include "SheetRenderer.h"
#include "StackOptions.h"

namespace {

// The least room for one side of a sheet, landscape or portrait; it grows with the window.
constexpr QSize SideBox(180, 180);

QLabel* MakePicture(const char* name) {
    auto* picture = new QLabel;
    picture->setObjectName(QString::fromLatin1(name));
    picture->setMinimumSize(SideBox);
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

}  // namespace

SheetPreview::SheetPreview(const OpenedPdf& pdf, QWidget* parent) : QWidget(parent), m_pdf(pdf) {
    m_sheet = new QSpinBox;
    m_sheet->setObjectName(QStringLiteral("sheet"));
    m_of = new QLabel;
    m_of->setObjectName(QStringLiteral("sheetPlace"));
    auto* choice = new QHBoxLayout;
    auto* label = new QLabel(QString::fromUtf8("&Лист"));
    label->setBuddy(m_sheet);
    choice->addWidget(label);
    choice->addWidget(m_sheet);
    choice->addWidget(m_of);
    choice->addStretch();

    m_front = MakePicture("front");
    m_back = MakePicture("back");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(choice, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Лицевая сторона (первый прогон)")), 1, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("Оборот (второй прогон)")), 1, 1);
    grid->addWidget(m_front, 2, 0);
    grid->addWidget(m_back, 2, 1);

    connect(m_sheet, &QSpinBox::valueChanged, this, &SheetPreview::draw);
    // Drawn again once the window has stopped changing its size, not at each step of a drag.
    m_redraw.setSingleShot(true);
    m_redraw.setInterval(150);
    connect(&m_redraw, &QTimer::timeout, this, &SheetPreview::draw);
    connect(&pdf, &OpenedPdf::changed, this, &SheetPreview::documentChanged);
    documentChanged();
}

void SheetPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_pdf.isOpen()) m_redraw.start();
}

int SheetPreview::sheet() const { return m_sheet->value(); }

void SheetPreview::setSheet(int sheet) { m_sheet->setValue(sheet); }

void SheetPreview::documentChanged() {
    const int sheets = m_pdf.isOpen() ? m_pdf.stack().sheets : 0;
    const QSignalBlocker quiet(m_sheet);  // one drawing below, not one per change
    m_sheet->setRange(sheets > 0 ? 1 : 0, sheets);
    m_sheet->setEnabled(sheets > 1);
    draw();
}

void SheetPreview::draw() {
    m_front->clear();
    m_back->clear();
    m_of->clear();
    if (!m_pdf.isOpen() || m_sheet->value() < 1) return;
    const runfiles::Stack stack = m_pdf.stack();
    const QString place = SheetPlace(stack, sheet());
    m_of->setText(QString::fromUtf8("из %1").arg(stack.sheets) +
                  (place.isEmpty() ? QString() : QString::fromUtf8(" — ") + place));
    const qreal ratio = devicePixelRatioF();
    const QSize box = (QSizeF(m_front->size().boundedTo(m_back->size())) * ratio).toSize();
    try {
        for (auto [run, picture] : {std::pair{runfiles::Run::Front, m_front},
                                    std::pair{runfiles::Run::Back, m_back}}) {
            QImage side = RenderSheetSide(m_pdf.document(), m_pdf.options(runfiles::Output::Sheets),
                                          run, sheet(), box);
            if (side.isNull()) {
                emit problem(QString::fromUtf8("Лист %1 не удалось нарисовать.").arg(sheet()));
                return;
            }
            // The paper's edge, which white pages would not show against a light window.
            QPainter edge(&side);
            edge.setPen(palette().color(QPalette::Mid));
            edge.drawRect(side.rect().adjusted(0, 0, -1, -1));
            edge.end();
            side.setDevicePixelRatio(ratio);
            picture->setPixmap(QPixmap::fromImage(side));
        }
    } catch (const runfiles::Error& error) {
        emit problem(FailureText(error));
    }
}
