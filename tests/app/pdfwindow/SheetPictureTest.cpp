// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a sheet explains itself: each cell names its page or says it stays blank, the
// fold and the cuts are drawn, a note says why backs may stand upside down, and the sheet drawn
// is the sheet a reprint takes.
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QSpinBox>
#include <QTest>

#include "PdfWindowFixture.h"
#include "SheetMarks.h"

namespace {

QString WriteLandscapePdf(const QTemporaryDir& folder, const QString& name, int pages) {
    const QString path = folder.filePath(name);
    EXPECT_TRUE(WriteNumberedPdf(path, pages, DarkPage, QPageLayout::Landscape));
    return path;
}

struct LabelCase {
    const char* name;
    int pages;
    bool landscape;
    int perSide;
    int sheet;
    const char* front;  // the labels row by row as seen, "-" for «пустая»
    const char* back;
    bool turnedNote;
    bool cuts;
};

void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }

QStringList Labels(const char* list) {
    QStringList labels = QString::fromLatin1(list).split(QLatin1Char(','));
    for (QString& label : labels)
        if (label == QLatin1String("-")) label = QString::fromUtf8("пустая");
    return labels;
}

class SheetLabels : public PdfWindowTest, public testing::WithParamInterface<LabelCase> {};

// What a screen reader calls a side's picture.
QString ReadAloud(const QWidget* picture) {
    QAccessibleInterface* iface =
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(picture));
    return iface ? iface->text(QAccessible::Name) : QString();
}

TEST_P(SheetLabels, NameEachCellsPageAndExplainTheLines) {
    const LabelCase& c = GetParam();
    window.SetPagesPerSide(c.perSide);
    const QString name = QStringLiteral("doc.pdf");
    const QString path = c.landscape ? WriteLandscapePdf(folder, name, c.pages) : WritePdf(name, c.pages);
    ASSERT_EQ(OpenAndWait(window, path), c.pages);
    window.preview()->setSheet(c.sheet);
    EXPECT_EQ(window.preview()->cellLabels(runfiles::Run::Front), Labels(c.front));
    EXPECT_EQ(window.preview()->cellLabels(runfiles::Run::Back), Labels(c.back));
    // Read aloud, each picture says what it shows, in the same order.
    const QString sheet = QString::fromUtf8("Лист %1, ").arg(c.sheet);
    const QString comma = QStringLiteral(", ");
    EXPECT_EQ(ReadAloud(window.findChild<QLabel*>(QStringLiteral("front"))),
              sheet + QString::fromUtf8("лицевая сторона: ") + Labels(c.front).join(comma));
    EXPECT_EQ(ReadAloud(window.findChild<QLabel*>(QStringLiteral("back"))),
              sheet + QString::fromUtf8("оборот: ") + Labels(c.back).join(comma));
    const QString note = window.preview()->note();
    EXPECT_TRUE(note.contains(QString::fromUtf8("сгиб"))) << note.toStdString();
    EXPECT_EQ(note.contains(QString::fromUtf8("разрез")), c.cuts) << note.toStdString();
    EXPECT_EQ(note.contains(QString::fromUtf8("вверх ногами")), c.turnedNote) << note.toStdString();
    EXPECT_EQ(window.problem(), "");
}

INSTANTIATE_TEST_SUITE_P(
    PdfWindow, SheetLabels,
    testing::Values(
        // 5 pages padded to 8: 8,1 | 2,7 on sheet 1, pages 6 to 8 blank.
        LabelCase{"BlankCellsOfThePadding", 5, false, 2, 1, "-,1", "2,-", false, false},
        LabelCase{"SecondSheet", 5, false, 2, 2, "-,3", "4,5", false, false},
        LabelCase{"FourPerSideCut", 8, false, 4, 1, "8,1,6,3", "2,7,4,5", false, true},
        LabelCase{"EightPerSideCut", 16, false, 8, 1, "16,1,14,3,12,5,10,7",
                  "4,13,2,15,8,9,6,11", false, true},
        // Landscape pages two to a sheet stand one above the other, bound at the top: the back
        // (2 above 3) is drawn turned, so 3 is seen above 2.
        LabelCase{"LandscapeBacksTurned", 4, true, 2, 1, "4,1", "3,2", true, false},
        LabelCase{"LandscapeFourPerSideUpright", 8, true, 4, 1, "8,1,6,3", "2,7,4,5", false, true}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// The drawing of what to do between the runs reads aloud as what it shows.
TEST_F(PdfWindowTest, TheStackPictureIsNamedByWhatItShows) {
    const auto* picture = window.findChild<QWidget*>(QStringLiteral("stackPicture"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(ReadAloud(picture).contains(QString::fromUtf8("не переворачивая")))
        << ReadAloud(picture).toStdString();
}

// A back turned because the printer needs it is said as such, not as a booklet bound at the top;
// one the grid turns and the printer turns again stands upright, with nothing to explain.
TEST_F(PdfWindowTest, ABackTurnedForThePrinterSaysSo) {
    auto* turn = window.findChild<QCheckBox*>(QStringLiteral("turnBacks"));
    ASSERT_TRUE(turn);
    turn->setChecked(true);
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("doc.pdf"), 4)), 4);
    EXPECT_EQ(window.preview()->cellLabels(runfiles::Run::Back), Labels("3,2"));
    EXPECT_TRUE(window.preview()->note().contains(QString::fromUtf8("принтер поворачивает")))
        << window.preview()->note().toStdString();
    ASSERT_EQ(OpenAndWait(window, WriteLandscapePdf(folder, QStringLiteral("wide.pdf"), 4)), 4);
    EXPECT_EQ(window.preview()->cellLabels(runfiles::Run::Back), Labels("2,3"));
    EXPECT_FALSE(window.preview()->note().contains(QString::fromUtf8("вверх ногами")))
        << window.preview()->note().toStdString();
    turn->setChecked(false);
}

// The share of a region's pixels that are near `colour`.
double ShareOf(const QImage& image, const QRect& region, const QColor& colour) {
    int near = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 120)
                ++near;
        }
    return double(near) / (region.width() * region.height());
}

double DarkShare(const QImage& image, const QRect& region) {
    int dark = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160) ++dark;
    return double(dark) / (region.width() * region.height());
}

// The marks are drawn, not only said: the label stands at the foot of the blank cell, whose
// middle stays white, the fold runs down the middle and the cut across.
TEST_F(PdfWindowTest, TheLabelsAndLinesAreDrawnOnThePicture) {
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("doc.pdf"), 5)), 5);
    const QImage front = Side("front").convertToFormat(QImage::Format_RGB32);
    const int w = front.width(), h = front.height();
    // The left cell is page 8, blank.
    const QRect middle(w / 8, h / 4, w / 4, h / 2);
    const QRect foot(w / 8, h - h / 10, w / 4, h / 10 - 2);
    EXPECT_EQ(DarkShare(front, middle), 0.0);
    EXPECT_GT(DarkShare(front, foot), 0.01);
    const QRect fold(w / 2 - 2, h / 10, 4, h * 8 / 10);
    EXPECT_GT(ShareOf(front, fold, FoldColour()), 0.1);
    EXPECT_EQ(ShareOf(front, fold, CutColour()), 0.0);

    window.SetPagesPerSide(4);
    const QImage four = Side("front").convertToFormat(QImage::Format_RGB32);
    const QRect cut(four.width() / 10, four.height() / 2 - 2, four.width() * 8 / 10, 4);
    EXPECT_GT(ShareOf(four, cut, CutColour()), 0.1);
}

// One sheet for the window: the one drawn is the one a reprint takes, whichever box sets it,
// and it stays within the booklet when the booklet shrinks.
// A message coming between the print's runs gives the sheet's picture more room within a window
// of the same size: the sheet drawn still fits and is not drawn again, which for a large document
// would hold the window up just as the stack is to be put back.
TEST_F(PdfWindowTest, AMessageThatGrowsThePicturesRoomDrawsNothingAgain) {
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("doc.pdf"), 8)), 8);
    auto* front = window.findChild<QLabel*>(QStringLiteral("front"));
    QTest::qWait(400);  // past the delay of any drawing the opening asked for
    const qint64 drawn = front->pixmap().cacheKey();
    const QSize room = front->size();
    const QSize windowSize = window.size();
    auto* note = window.findChild<QLabel*>(QStringLiteral("printNote"));
    note->setText(QString::fromUtf8("Обороты печатаются так же, как лицевые. ").repeated(16));
    note->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return front->height() > room.height(); }, 2000))
        << "the picture's room did not grow";
    ASSERT_EQ(window.size(), windowSize);
    QTest::qWait(400);
    EXPECT_EQ(front->pixmap().cacheKey(), drawn) << "drawn again";
}

TEST_F(PdfWindowTest, ThePictureAndTheReprintShareTheSheet) {
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("doc.pdf"), 20)), 20);
    auto* reprint = window.findChild<QSpinBox*>(QStringLiteral("reprintSheet"));
    auto* shown = window.findChild<QSpinBox*>(QStringLiteral("sheet"));
    ASSERT_TRUE(reprint && shown);
    EXPECT_EQ(reprint->value(), 1);
    shown->setValue(4);
    EXPECT_EQ(reprint->value(), 4);
    EXPECT_EQ(window.pdf().sheet(), 4);
    reprint->setValue(2);
    EXPECT_EQ(shown->value(), 2);
    EXPECT_EQ(window.preview()->cellLabels(runfiles::Run::Front), Labels("18,3"));
    shown->setValue(5);
    window.SetPagesPerSide(8);  // 20 pages make 2 sheets now
    EXPECT_EQ(window.pdf().sheet(), 2);
    EXPECT_EQ(shown->value(), 2);
    EXPECT_EQ(reprint->value(), 2);
    EXPECT_EQ(reprint->maximum(), 2);
    // Another document starts at its first sheet.
    ASSERT_EQ(OpenAndWait(window, WritePdf(QStringLiteral("other.pdf"), 40)), 40);
    EXPECT_EQ(shown->value(), 1);
    EXPECT_EQ(reprint->value(), 1);
}

TEST_F(PdfWindowTest, ScreenshotsOfThePictureAreWrittenForReview) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    const struct {
        const char* file;
        int perSide;
        bool landscape;
        int pages;
        int sheet;
    } shots[] = {{"pdf-picture-2-blank.png", 2, false, 5, 1},
                 {"pdf-picture-4.png", 4, false, 8, 1},
                 {"pdf-picture-8.png", 8, false, 16, 1},
                 {"pdf-picture-landscape-2.png", 2, true, 6, 1}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.file);
        window.SetPagesPerSide(shot.perSide);
        const QString name = QString::fromLatin1(shot.file) + QStringLiteral(".pdf");
        const QString path = shot.landscape ? WriteLandscapePdf(folder, name, shot.pages)
                                            : WritePdf(name, shot.pages);
        ASSERT_EQ(OpenAndWait(window, path), shot.pages);
        window.preview()->setSheet(shot.sheet);
        EXPECT_TRUE(window.preview()->grab().save(QStringLiteral(SCREENSHOT_DIR "/") +
                                                  QString::fromLatin1(shot.file)));
    }
}

}  // namespace
