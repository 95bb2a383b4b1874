// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetPreview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <utility>

#include "FailureText.h"
#include "OpenedPdf.h"
#include "SheetMarks.h"
#include "SheetNumberBox.h"
#include "SheetRenderer.h"
#include "StackOptions.h"
#include "WrappedText.h"

namespace {

// The least room for one side of a sheet, landscape or portrait; it grows with the window.
constexpr QSize SideBox(160, 160);

// What a side's picture is called while it shows no sheet.
QString SideName(runfiles::Run run) {
    return QString::fromUtf8(run == runfiles::Run::Back ? "Оборот" : "Лицевая сторона");
}

QLabel* MakePicture(const char* name, runfiles::Run run) {
    auto* picture = new QLabel;
    picture->setObjectName(QString::fromLatin1(name));
    picture->setAccessibleName(SideName(run));
    picture->setMinimumSize(SideBox);
    // The room decides the picture's size, never the picture the room's: a sheet drawn anew
    // moves nothing.
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

// Whether the side drawn in `picture` still has room there.
bool Fits(const QLabel& picture) {
    const QSizeF drawn = picture.pixmap().deviceIndependentSize();
    return !drawn.isEmpty() && drawn.width() <= picture.width() &&
           drawn.height() <= picture.height();
}

}  // namespace

SheetPreview::SheetPreview(OpenedPdf& pdf, QWidget* parent) : QWidget(parent), m_pdf(pdf) {
    m_sheet = SheetNumberBox("sheet");
    // Room for the longest place on two lines, so that the picture stays where it is.
    m_of = new WrappedText("sheetPlace", 2);
    m_of->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* choice = new QHBoxLayout;
    auto* label = new QLabel(QString::fromUtf8("&Лист"));
    label->setBuddy(m_sheet);
    choice->addWidget(label);
    choice->addWidget(m_sheet);
    choice->addWidget(m_of, 1);

    m_front = MakePicture("front", runfiles::Run::Front);
    m_back = MakePicture("back", runfiles::Run::Back);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(choice, 0, 0, 1, 2);
    // Captions that wrap, so that the pictures side by side fit the column of a small screen.
    const auto caption = [](const char* name, const char* text) {
        auto* label = new WrappedText(name, 2);
        label->setText(QString::fromUtf8(text));
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        return label;
    };
    grid->addWidget(caption("frontCaption", "Лицевая сторона (первый прогон)"), 1, 0);
    grid->addWidget(caption("backCaption", "Оборот (второй прогон)"), 1, 1);
    grid->addWidget(m_front, 2, 0);
    grid->addWidget(m_back, 2, 1);
    // Room for the longest note, so that the picture keeps its place whichever shows.
    m_note = new WrappedText("sheetNote", 4);
    grid->addWidget(m_note, 3, 0, 1, 2);
    grid->setRowStretch(2, 1);

    connect(m_sheet, &QSpinBox::valueChanged, &pdf, &OpenedPdf::setSheet);
    connect(&pdf, &OpenedPdf::sheetChosen, this, &SheetPreview::documentChanged);
    // Drawn again once the window has stopped changing its size, not at each step of a drag.
    m_redraw.setSingleShot(true);
    m_redraw.setInterval(150);
    connect(&m_redraw, &QTimer::timeout, this, &SheetPreview::draw);
    connect(&pdf, &OpenedPdf::changed, this, &SheetPreview::documentChanged);
    documentChanged();
}

void SheetPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_pdf.isOpen()) return;
    // A message coming or going moves the room within a window of the same size: the sheet drawn
    // still fits, and drawing a large document's sheet again would hold the window up.
    if (window()->size() == m_drawnInWindow && Fits(*m_front) && Fits(*m_back)) return;
    m_redraw.start();
}

int SheetPreview::sheet() const { return m_pdf.sheet(); }

void SheetPreview::setSheet(int sheet) { m_pdf.setSheet(sheet); }

QStringList SheetPreview::cellLabels(runfiles::Run run) const {
    return run == runfiles::Run::Back ? m_backLabels : m_frontLabels;
}

QString SheetPreview::note() const { return m_note->text(); }

void SheetPreview::documentChanged() {
    const int sheets = m_pdf.isOpen() ? m_pdf.stack().sheets : 0;
    const QSignalBlocker quiet(m_sheet);  // one drawing below, not one per change
    m_sheet->setRange(sheets > 0 ? 1 : 0, sheets);
    m_sheet->setEnabled(sheets > 1);
    m_sheet->setValue(m_pdf.sheet());
    draw();
}

void SheetPreview::draw() {
    for (const auto& [run, picture] :
         {std::pair{runfiles::Run::Front, m_front}, std::pair{runfiles::Run::Back, m_back}}) {
        picture->clear();
        picture->setAccessibleName(SideName(run));
    }
    m_note->clear();
    m_frontLabels.clear();
    m_backLabels.clear();
    m_of->clear();
    if (!m_pdf.isOpen() || sheet() < 1) return;
    m_drawnInWindow = window()->size();
    const runfiles::Stack stack = m_pdf.stack();
    const QString place = SheetPlace(stack, sheet());
    m_of->setText(QString::fromUtf8("из %1").arg(stack.sheets) +
                  (place.isEmpty() ? QString() : QString::fromUtf8(" — ") + place));
    const qreal ratio = devicePixelRatioF();
    const QSize box = (QSizeF(m_front->size().boundedTo(m_back->size())) * ratio).toSize();
    const runfiles::Options options = m_pdf.options(runfiles::Output::Sheets);
    try {
        runfiles::SideLayout layouts[2];
        for (auto [run, picture, layout, labels] :
             {std::tuple{runfiles::Run::Front, m_front, &layouts[0], &m_frontLabels},
              std::tuple{runfiles::Run::Back, m_back, &layouts[1], &m_backLabels}}) {
            QImage side = RenderSheetSide(m_pdf.document(), options, run, sheet(), box);
            if (side.isNull()) {
                emit problem(QString::fromUtf8("Лист %1 не удалось нарисовать.").arg(sheet()));
                return;
            }
            *layout = runfiles::LayoutOfSide(m_pdf.document(), options, run, sheet());
            DrawSheetMarks(side, *layout, ratio);
            *labels = CellLabels(*layout);
            // Read aloud as it is seen: «Лист 1, лицевая сторона: пустая, 1».
            picture->setAccessibleName(
                QString::fromUtf8("Лист %1, %2: %3")
                    .arg(sheet())
                    .arg(SideName(run).toLower(), labels->join(QStringLiteral(", "))));
            // The paper's edge, which white pages would not show against a light window.
            QPainter edge(&side);
            edge.setPen(palette().color(QPalette::Mid));
            edge.drawRect(side.rect().adjusted(0, 0, -1, -1));
            edge.end();
            side.setDevicePixelRatio(ratio);
            picture->setPixmap(QPixmap::fromImage(side));
        }
        m_note->setText(SheetMarksNote(layouts[0], layouts[1], options.paper.turnBacks));
    } catch (const runfiles::Error& error) {
        emit problem(FailureText(error));
    }
}
