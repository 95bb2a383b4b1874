// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "DrawText.h"

namespace {

// Measures in the toolkit's UI font, Liberation Sans 11 px, on a canvas without a painter.
class DrawText : public ::testing::Test {
protected:
    void SetUp() override {
        // The test is skipped, not failed, when the family resolves to another font.
        if (QFontInfo(Font()).family() != "Liberation Sans")
            GTEST_SKIP() << "fonts-liberation is not installed";
    }
    // All measuring helpers use the canvas's font, the same one DrawTextA lays text out with.
    QFont Font() const { return FCanvas.Font().ToQFont(); }
    QFontMetrics Metrics() const { return QFontMetrics(Font()); }
    int Advance(const QString& text) const { return Metrics().horizontalAdvance(text); }
    int LineHeight() const { return Metrics().height(); }
    // Maps each laid-out line's First and Length back to the source text, so ampersands stay in
    // and swallowed spaces drop out.
    std::vector<QString> LineTexts(const QString& text, int width, UINT flags) const {
        std::vector<QString> texts;
        for (const TTextLine& line : LayoutText(Font(), text, width, flags))
            texts.push_back(text.mid(line.First, line.Length));
        return texts;
    }

    TCanvas FCanvas;
};

TEST_F(DrawText, CalcRectMeasuresTheShownText) {
    struct Case {
        const char* Name;
        QString Text;
        int Count;
        UINT Flags;
        QString Shown;
        int Lines;
    };
    // A Count of -1 takes the whole text, and 3 keeps "Шаг". Shown is the visible text, and its
    // advance is the expected width. A lone "&" and empty text give zero lines and zero height.
    const Case cases[] = {
        {"PlainText", "Шаг 1.", -1, 0, "Шаг 1.", 1},
        {"CountCutsTheText", "Шаг 1.", 3, 0, "Шаг", 1},
        {"SingleLine", "Шаг 1.", -1, DT_SINGLELINE, "Шаг 1.", 1},
        {"AmpersandMarksAndIsNotShown", "&Файл", -1, 0, "Файл", 1},
        {"DoubleAmpersandShowsOne", "A&&B", -1, 0, "A&B", 1},
        {"NoPrefixShowsEveryAmpersand", "A&&B", -1, DT_NOPREFIX, "A&&B", 1},
        {"AmpersandBeforeASpaceMarksTheSpace", "& ", -1, 0, " ", 1},
        {"AmpersandAloneShowsNothing", "&", -1, 0, "", 0},
        {"EmptyTextHasNoLine", "", -1, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A zero-size rect at (5, 7). CALCRECT keeps Left and Top and sets Right and Bottom from
        // the measured text.
        TRect rect{5, 7, 5, 7};
        const int height = DrawTextA(FCanvas, c.Text, c.Count, rect, c.Flags | DT_CALCRECT);
        EXPECT_EQ(height, c.Lines * LineHeight());
        EXPECT_EQ(rect, (TRect{5, 7, 5 + Advance(c.Shown), 7 + height}));
    }
}

TEST_F(DrawText, TabsStopEveryEightAverageCharacterWidths) {
    // "a" ends before the first stop, so "b" starts at one stop. Two tabs put it at the second
    // stop.
    const int stop = 8 * Metrics().averageCharWidth();
    TRect rect{};
    DrawTextA(FCanvas, "a\tb", -1, rect, DT_EXPANDTABS | DT_CALCRECT);
    EXPECT_EQ(rect.Right, stop + Advance("b"));
    rect = {};
    DrawTextA(FCanvas, "\t\tb", -1, rect, DT_EXPANDTABS | DT_CALCRECT);
    EXPECT_EQ(rect.Right, 2 * stop + Advance("b"));
}

TEST_F(DrawText, LinesBreakAtWordsAndLineBreaks) {
    struct Case {
        const char* Name;
        QString Text;
        UINT Flags;
        QString WidthOf;  // the rect is as wide as this text, plus Extra pixels
        int Extra;
        std::vector<QString> Lines;
    };
    // Width is the advance of WidthOf plus Extra. If "один два" fits exactly, both words stay on
    // the first line, but one pixel less moves "два" down. Spaces at a break vanish, though a
    // paragraph's leading spaces stay. A word wider than the rect takes a line of its own, uncut.
    const Case cases[] = {
        {"BreaksBeforeTheWordThatWouldPassTheEdge",
         "один два три",
         DT_WORDBREAK,
         "один два",
         3,
         {"один два", "три"}},
        {"WordEndingAtTheEdgeStays",
         "один два три",
         DT_WORDBREAK,
         "один два",
         0,
         {"один два", "три"}},
        {"WordOnePixelPastTheEdgeMoves",
         "один два три",
         DT_WORDBREAK,
         "один два",
         -1,
         {"один", "два три"}},
        {"RunOfSpacesAtTheBreakIsSwallowed",
         "alpha             beta",
         DT_WORDBREAK,
         "alpha  ",
         0,
         {"alpha", "beta"}},
        {"WordWiderThanTheRectIsNotSplit",
         "a supercalifragilistic b",
         DT_WORDBREAK,
         "a sup",
         0,
         {"a", "supercalifragilistic", "b"}},
        {"LeadingSpacesOfAParagraphStay", "  aa bb", DT_WORDBREAK, "  aa", 0, {"  aa", "bb"}},
        {"WrapStartsAfreshAfterABreak",
         "aa bb\ncc dd",
         DT_WORDBREAK,
         "aa bb",
         0,
         {"aa bb", "cc dd"}},
        {"AmpersandsStayInTheLineText", "&один &два", DT_WORDBREAK, "один", 0, {"&один", "&два"}},
        {"NoWordBreakMeansNoWrap", "один два три", 0, "один", 0, {"один два три"}},
        {"SingleLineIgnoresWordBreak",
         "один два три",
         DT_SINGLELINE | DT_WORDBREAK,
         "один",
         0,
         {"один два три"}},
        {"NewlineAndCrLfBreak", "one\ntwo\r\nthree", 0, "", 0, {"one", "two", "three"}},
        {"LoneCarriageReturnBreaks", "one\rtwo", 0, "", 0, {"one", "two"}},
        {"EmptyLineBetweenTwoBreaks", "one\n\ntwo", 0, "", 0, {"one", "", "two"}},
        {"BreakAtTheEndStartsNoLine", "one\n", 0, "", 0, {"one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case is checked twice: as line texts, and as a CALCRECT result.
        const int width = Advance(c.WidthOf) + c.Extra;
        EXPECT_EQ(LineTexts(c.Text, width, c.Flags), c.Lines);

        int widest = 0;
        for (const QString& line : c.Lines)
            widest = std::max(widest, Advance(QString(line).remove('&')));
        // Right starts at the wrap width, and CALCRECT sets it to the widest line with the
        // ampersands removed.
        TRect rect{10, 20, 10 + width, 20};
        const int height = DrawTextA(FCanvas, c.Text, -1, rect, c.Flags | DT_CALCRECT);
        EXPECT_EQ(height, int(c.Lines.size()) * LineHeight());
        EXPECT_EQ(rect, (TRect{10, 20, 10 + widest, 20 + height}));
    }
}

TEST_F(DrawText, LayoutAlignsEachLineOnItsOwn) {
    struct Case {
        const char* Name;
        UINT Flags;
        int Width;
        int Share;  // the line's Left is (Width - line width) * Share / 2
    };
    // With a width of 101 and a centred line of width w, Left is (101 - w) / 2 in integer
    // division. A width of 5 is narrower than either line, so the centred Left comes out negative.
    const Case cases[] = {
        {"LeftStaysAtTheLeftEdge", DT_LEFT, 100, 0},
        {"CentreHalvesTheRestRoundingDown", DT_CENTER, 101, 1},
        {"RightMeetsTheRightEdge", DT_RIGHT, 100, 2},
        {"CentredLineWiderThanTheRectOverhangsBothSides", DT_CENTER, 5, 1},
    };
    const QString lines[] = {"ab", "abcdefg"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TTextLine> layout = LayoutText(Font(), "ab\nabcdefg", c.Width, c.Flags);
        ASSERT_EQ(layout.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const int width = Advance(lines[i]);
            EXPECT_EQ(layout[size_t(i)].Width, width);
            EXPECT_EQ(layout[size_t(i)].Left, (c.Width - width) * c.Share / 2);
            // Line i starts i line heights down.
            EXPECT_EQ(layout[size_t(i)].Top, i * LineHeight());
        }
    }
}

// The step sentences carry runs of spaces that number labels are laid over, so where a run lands
// after wrapping must be exact.
TEST_F(DrawText, RunRectFindsGapsInAWrappedSentence) {
    // Bold is set before any measuring, and Font() reads the canvas font, so every advance
    // includes it.
    FCanvas.Font().SetStyle({fsBold});
    const QString first = "В конце вашего документа добавьте ещё";
    const QString gap(13, u' ');
    const QString second = "пустых страниц (Ctrl+Enter) Это";
    const QString third = "получается";
    const QString sentence = first + gap + second + gap + third + " листов";
    // The second gap is the break: it must vanish from the lines and sit after the first one.
    const int width = Advance(first + gap + second) + 5;
    const UINT flags = DT_WORDBREAK | DT_EXPANDTABS;
    ASSERT_EQ(LineTexts(sentence, width, flags),
              (std::vector<QString>{first + gap + second, third + " листов"}));

    // The first gap stays on line one, starting where the text of first ends.
    const TRect onFirstLine =
        TextRunRect(Font(), sentence, width, flags, int(first.size()), int(gap.size()));
    EXPECT_EQ(onFirstLine, (TRect{Advance(first), 0, Advance(first + gap), LineHeight()}));

    // The index where the second gap starts. Though the gap is swallowed, its rect sits on line
    // one, just after that line's text.
    const int swallowedAt = int((first + gap + second).size());
    const TRect swallowed =
        TextRunRect(Font(), sentence, width, flags, swallowedAt, int(gap.size()));
    EXPECT_EQ(swallowed, (TRect{Advance(first + gap + second), 0,
                                Advance(first + gap + second + gap), LineHeight()}));

    // The run starts three characters before the second gap and ends two characters into the next
    // line. Its rect is the union of both lines: from x 0 to the end of the gap, and two lines
    // high.
    const TRect acrossTheBreak =
        TextRunRect(Font(), sentence, width, flags, swallowedAt - 3, int(gap.size()) + 5);
    EXPECT_EQ(acrossTheBreak, (TRect{0, 0, Advance(first + gap + second + gap), 2 * LineHeight()}));
}

TEST_F(DrawText, RunRectOfCentredTextCountsFromTheLineStartIgnoringMarks) {
    // Index 3 is the first space in the source text. The ampersand is not shown, so the gap begins
    // Advance("Да") after the line's Left. mid(1, 13) is "Да" plus the 11 spaces.
    const QString text = "&Да" + QString(11, u' ') + "нет";
    const int width = 200;
    const TTextLine line = LayoutText(Font(), text, width, DT_CENTER).at(0);
    const TRect gap = TextRunRect(Font(), text, width, DT_CENTER, 3, 11);
    EXPECT_EQ(gap, (TRect{line.Left + Advance("Да"), 0, line.Left + Advance(text.mid(1, 13)),
                          LineHeight()}));
}

// Paints on a blue image so that any background the text might fill would show.
class DrawTextPainting : public DrawText {
protected:
    // Opaque blue, in ARGB.
    static constexpr QRgb Background = 0xFF0000FF;

    void SetUp() override {
        DrawText::SetUp();
        FImage.fill(Background);
        // Red makes font ink countable as exactly qRgb(255, 0, 0).
        FCanvas.Font().SetColor(clRed);
    }
    int Draw(const QString& text, TRect rect, UINT flags) {
        QPainter painter(&FImage);
        // The painter is attached only for the draw and detached before it goes out of scope.
        FCanvas.SetPainter(&painter);
        const int height = DrawTextA(FCanvas, text, -1, rect, flags);
        FCanvas.SetPainter(nullptr);
        return height;
    }
    // Pixels inside `rect` in the font colour, background pixels inside it, and pixels
    // outside it that are no longer background.
    struct TCount {
        int InFontColor = 0;
        int Untouched = 0;
        int Outside = 0;
    };
    // Scans every pixel. A pixel inside the rect that is neither red nor background counts as
    // neither, since antialiased edges fall there.
    TCount Count(const TRect& rect) const {
        TCount count;
        for (int y = 0; y < FImage.height(); ++y)
            for (int x = 0; x < FImage.width(); ++x) {
                const QRgb pixel = FImage.pixel(x, y);
                if (!rect.ToQRect().contains(x, y))
                    count.Outside += pixel != Background;
                else if (pixel == qRgb(255, 0, 0))
                    ++count.InFontColor;
                else
                    count.Untouched += pixel == Background;
            }
        return count;
    }
    // Columns [left, right) of the pixels that are no longer background, in rows [top, bottom).
    std::pair<int, int> InkColumns(int top, int bottom) const {
        // Returns (image width, 0) when no row has ink, the pair the tests compare against to mean
        // no ink.
        int left = FImage.width(), right = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < FImage.width(); ++x)
                if (FImage.pixel(x, y) != Background) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
        return {left, right};
    }

    QImage FImage{200, 60, QImage::Format_RGB32};
};

TEST_F(DrawTextPainting, PaintsInTheFontColourAndOnlyInsideTheRect) {
    const TRect rect{10, 10, 60, 30};
    // The rect is 50 by 20 pixels, far too small for the long line. The returned height is still
    // two full lines, though the painting is clipped.
    const int height = Draw("ШШШШШШШШШШШШШШШШ\nШШШ", rect, 0);
    EXPECT_EQ(height, 2 * LineHeight());
    const TCount count = Count(rect);
    EXPECT_GT(count.InFontColor, 0);
    EXPECT_GT(count.Untouched, 0) << "the text's background must stay as it was";
    EXPECT_EQ(count.Outside, 0) << "the text must be clipped to the rect";

    // The image is not refilled, but the rect is unchanged, so ink outside it can only come from
    // this draw.
    Draw("ШШШШШШШШШШШШШШШШ", rect, DT_NOCLIP);
    EXPECT_GT(Count(rect).Outside, 0) << "DT_NOCLIP must let the text run past the rect";
}

TEST_F(DrawTextPainting, InkLiesWhereTheLayoutPutsTheLine) {
    const TRect rect{20, 5, 180, 55};
    const QString text = "Шаг 4.";
    // The layout of the same text at the rect's width gives the line's expected Left and Width.
    // The ink may begin up to 2 pixels right of that Left and end up to 3 pixels short of its
    // right end.
    const TTextLine line = LayoutText(Font(), text, rect.Width(), DT_CENTER).at(0);
    Draw(text, rect, DT_CENTER | DT_SINGLELINE | DT_BOTTOM);
    const int top = rect.Bottom - LineHeight();
    const auto [left, right] = InkColumns(top, rect.Bottom);
    EXPECT_GE(left, rect.Left + line.Left);
    EXPECT_LE(left, rect.Left + line.Left + 2);
    EXPECT_LE(right, rect.Left + line.Left + line.Width);
    EXPECT_GE(right, rect.Left + line.Left + line.Width - 3);
    // No row above the bottom line may have ink.
    EXPECT_EQ(InkColumns(0, top), std::make_pair(FImage.width(), 0))
        << "DT_BOTTOM must put the line at the bottom";
}

TEST_F(DrawTextPainting, OnlyAMarkedCharacterIsUnderlined) {
    struct Case {
        const char* Name;
        QString Text;
        UINT Flags;
        QString Before;      // shown text left of the underline
        QString Underlined;  // empty: no ink at all below the baseline
    };
    const Case cases[] = {
        {"UnmarkedTextHasNoInkBelowTheBaseline", "ШШ", 0, "", ""},
        {"MarkedCharacter", "Ш&Ш", 0, "Ш", "Ш"},
        {"DoubleAmpersandMarksNothing", "Ш&&Ш", 0, "", ""},
        {"NoPrefixMarksNothing", "Ш&Ш", DT_NOPREFIX, "", ""},
    };
    const TRect rect{10, 10, 100, 40};
    // "Ш" reaches no lower than the baseline, so ink from the baseline down can only be an
    // underline.
    const int baseline = rect.Top + Metrics().ascent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Refilled for each case, so ink from the previous case does not count.
        FImage.fill(Background);
        Draw(c.Text, rect, c.Flags);
        // The underline is expected to span the marked character, starting at the advance of the
        // shown text before it.
        const auto expected = c.Underlined.isEmpty()
                                  ? std::make_pair(FImage.width(), 0)
                                  : std::make_pair(rect.Left + Advance(c.Before),
                                                   rect.Left + Advance(c.Before + c.Underlined));
        EXPECT_EQ(InkColumns(baseline, rect.Bottom), expected);
    }
}

}  // namespace
