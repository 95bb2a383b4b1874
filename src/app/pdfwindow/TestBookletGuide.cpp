// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestBookletGuide.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The back of the first sheet out, as the user sees it after turning the sheet over: its two
// pages with their arrows, and the sheet its label names.
class BackPicture : public QWidget {
public:
    // Keeps its own PaperPath. The widget is 150×96 and the sheet is drawn 5 pixels in from each
    // edge.
    explicit BackPicture(const runfiles::PaperPath& paper) : m_paper(paper) {
        setFixedSize(150, 96);
    }

protected:
    // Draws the sheet and a dashed fold down its middle. It then draws both pages in coordinates
    // centred on the sheet: each page 70 wide, one starting at -70 and one at 0. Turning by 180°
    // flips the arrows and labels together, and the label text comes from reverseBacks.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = palette().color(QPalette::WindowText);
        const QRectF sheet(5, 5, 140, 86);
        painter.setPen(QPen(ink, 1));
        painter.setBrush(Qt::white);
        painter.drawRect(sheet);
        painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        painter.drawLine(QPointF(sheet.center().x(), sheet.top()),
                         QPointF(sheet.center().x(), sheet.bottom()));
        // Each page of the back: its arrow to the top and the sheet its label names.
        const QString label = QString::fromUtf8(m_paper.reverseBacks ? "лист 2" : "лист 1");
        // The origin moves to the sheet's centre before the turn, so the 180° turn keeps both
        // pages on the sheet and swaps their places.
        painter.translate(sheet.center());
        if (m_paper.turnBacks) painter.rotate(180);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        // The left edge of each page, relative to the sheet's centre.
        for (const qreal left : {-70.0, 0.0}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x50, 0x50, 0x50));
            // The arrowhead's tip at y -38, with its shaft drawn below it down to y 2.
            painter.drawPolygon(QPolygonF({{left + 35, -38}, {left + 22, -22}, {left + 48, -22}}));
            painter.drawRect(QRectF(left + 31, -22, 8, 24));
            painter.setPen(ink);
            painter.drawText(QRectF(left, 16, 70, 20), Qt::AlignCenter, label);
        }
    }

private:
    runfiles::PaperPath m_paper;
};

}  // namespace

// The four pairs cover every combination of the two flags. Each name tells which flags its pair
// sets, and each caption names the same boxes.
const TestBookletGuide::Outcome TestBookletGuide::Outcomes[4] = {
    {"plainBacks", {false, false},
     "«лист 1», стрелки вверх: всё в порядке, снимите оба флажка."},
    {"reversedBacks", {true, false},
     "«лист 2», стрелки вверх: отметьте «Обороты в обратном порядке»."},
    {"turnedBacks", {false, true},
     "«лист 1», стрелки вниз: отметьте «Обороты повёрнуты на 180°»."},
    {"reversedAndTurnedBacks", {true, true},
     "«лист 2», стрелки вниз: отметьте оба флажка."},
};

// Lays out the intro above a 2×2 grid of pictures, each with its caption and a button. Below them
// sits a Close button that rejects the dialog.
TestBookletGuide::TestBookletGuide(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("testBookletGuide"));
    setWindowTitle(QString::fromUtf8("Как прочитать тестовую брошюру"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromUtf8(
        "Возьмите лист, на лицевой стороне которого написано «лист 1 из 2, лицевая сторона», и, "
        "держа его стрелкой вверх, переверните, как страницу книги. Какой из рисунков похож на "
        "его оборот?"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        const Outcome& outcome = Outcomes[i];
        auto* cell = new QVBoxLayout;
        cell->addWidget(new BackPicture(outcome.paper), 0, Qt::AlignHCenter);
        auto* caption = new QLabel(QString::fromUtf8(outcome.caption));
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        cell->addWidget(caption);
        auto* choose = new QPushButton(QString::fromUtf8("Похоже на этот"));
        choose->setObjectName(QString::fromLatin1(outcome.name));
        // The lambda keeps its own copy of the paper path. The signal is emitted before accept(),
        // so receivers act while the dialog is still open.
        connect(choose, &QPushButton::clicked, this, [this, paper = outcome.paper] {
            emit paperChosen(paper);
            accept();
        });
        cell->addWidget(choose, 0, Qt::AlignHCenter);
        // Row i/2, column i%2: outcome 0 goes top left, outcome 3 bottom right.
        grid->addLayout(cell, i / 2, i % 2);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QString::fromUtf8("Закрыть"));
    // Closing emits no paperChosen, so the boxes stay as they were.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
