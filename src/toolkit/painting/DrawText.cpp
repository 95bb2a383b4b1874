// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cassert>
#include <deque>
#include <memory>
#include <optional>

namespace {

bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The text as it shows, without its accelerator marks, and the way back to the text as given.
struct TShownText {
    QString Chars;
    std::vector<int> Source;  // where shown character i starts in the given text, then its length
    std::vector<int> Marked;  // shown characters drawn underlined

    // The shown character that the given character belongs to.
    int ShownIndex(int given) const {
        return int(std::upper_bound(Source.begin(), Source.end(), given) - Source.begin()) - 1;
    }
};

TShownText ShowText(const QString& text, UINT flags) {
    TShownText shown;
    const bool marks = !(flags & DT_NOPREFIX);
    const int size = int(text.size());
    for (int i = 0; i < size; ++i) {
        const int start = i;
        if (marks && text[i] == u'&') {
            if (++i == size) break;  // a mark with nothing after it shows nothing
            if (text[i] != u'&') shown.Marked.push_back(int(shown.Chars.size()));
        }
        shown.Chars += text[i];
        shown.Source.push_back(start);
    }
    shown.Source.push_back(size);
    return shown;
}

// A line in shown characters: [First, End) is drawn.
struct TShownLine {
    int First;
    int End;
    int Left;
    int Width;
    int Top;
};

class TTextLayout {
public:
    TTextLayout(const QFont& font, const QString& text, int width, UINT flags);

    const TShownText& Shown() const { return FShown; }
    const std::vector<TShownLine>& Lines() const { return FLines; }
    int LineHeight() const { return FMetrics.height(); }
    // Pixels from shown character `first` to shown character `index` on the same line.
    int Advance(int first, int index) const;
    void DrawLine(QPainter& painter, const TShownLine& line, int left, int top) const;

private:
    bool ExpandsTab(int index) const {
        return (FFlags & DT_EXPANDTABS) && FShown.Chars[index] == u'\t';
    }
    int SkipBlanks(int index, int end) const;
    int SkipWord(int index, int end) const;
    void BreakParagraph(int first, int end);
    void AddLine(int first, int end);

    // Pixels from the start of the shown text to each of its characters, shaped once: measuring
    // word by word would shape every piece again.
    std::vector<int> MeasureOffsets(const QFont& font) const;

    QFontMetrics FMetrics;
    UINT FFlags;
    int FWidth;
    TShownText FShown;
    std::vector<int> FOffsets;
    std::vector<TShownLine> FLines;
};

TTextLayout::TTextLayout(const QFont& font, const QString& text, int width, UINT flags)
    : FMetrics(font),
      FFlags(flags),
      FWidth(width),
      FShown(ShowText(text, flags)),
      FOffsets(MeasureOffsets(font)) {
    const QString& chars = FShown.Chars;
    const int size = int(chars.size());
    if (flags & DT_SINGLELINE) {
        if (size > 0) AddLine(0, size);
        return;
    }
    // "\r\n", "\n" and "\r" each end a paragraph; a break at the very end starts no new line.
    for (int first = 0; first < size;) {
        int end = first;
        while (end < size && !IsLineBreak(chars[end])) ++end;
        BreakParagraph(first, end);
        if (end == size) break;
        first = end + (chars[end] == u'\r' && end + 1 < size && chars[end + 1] == u'\n' ? 2 : 1);
    }
}

std::vector<int> TTextLayout::MeasureOffsets(const QFont& font) const {
    // Breaks and tabs become spaces: no measured piece spans one, and this way none of them
    // can move the characters after it.
    QString chars = FShown.Chars;
    for (QChar& c : chars)
        if (IsLineBreak(c) || c == u'\t') c = u' ';
    QTextLayout shaper(chars, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    shaper.setTextOption(option);
    shaper.beginLayout();
    QTextLine line = shaper.createLine();
    shaper.endLayout();
    std::vector<int> offsets(size_t(chars.size()) + 1, 0);
    if (line.isValid())
        for (int i = 0; i <= chars.size(); ++i) offsets[size_t(i)] = qRound(line.cursorToX(i));
    return offsets;
}

int TTextLayout::SkipBlanks(int index, int end) const {
    while (index < end && IsBlank(FShown.Chars[index])) ++index;
    return index;
}

int TTextLayout::SkipWord(int index, int end) const {
    while (index < end && !IsBlank(FShown.Chars[index])) ++index;
    return index;
}

void TTextLayout::BreakParagraph(int first, int end) {
    if (!(FFlags & DT_WORDBREAK)) {
        AddLine(first, end);
        return;
    }
    int lineFirst = first;
    do {
        // The first word stays on its line even when it is too wide; later words must fit.
        int lineEnd = lineFirst;
        while (lineEnd < end) {
            const int wordEnd = SkipWord(SkipBlanks(lineEnd, end), end);
            if (lineEnd != lineFirst && Advance(lineFirst, wordEnd) > FWidth) break;
            lineEnd = wordEnd;
        }
        AddLine(lineFirst, lineEnd);
        lineFirst = SkipBlanks(lineEnd, end);  // the blanks at the break are swallowed
    } while (lineFirst < end);
}

void TTextLayout::AddLine(int first, int end) {
    const int width = Advance(first, end);
    int left = 0;
    if (FFlags & DT_CENTER)
        left = (FWidth - width) / 2;
    else if (FFlags & DT_RIGHT)
        left = FWidth - width;
    FLines.push_back({first, end, left, width, int(FLines.size()) * LineHeight()});
}

int TTextLayout::Advance(int first, int index) const {
    auto width = [this](int from, int to) { return FOffsets[size_t(to)] - FOffsets[size_t(from)]; };
    int x = 0;
    int piece = first;
    for (int i = first; i < index; ++i) {
        if (!(FFlags & DT_SINGLELINE) && IsLineBreak(FShown.Chars[i])) {
            index = i;
            break;
        }
        if (ExpandsTab(i)) {
            // Tab stops are every eight average character widths from the start of the line.
            const int tabWidth = std::max(1, 8 * FMetrics.averageCharWidth());
            x += width(piece, i);
            x = (x / tabWidth + 1) * tabWidth;
            piece = i + 1;
        }
    }
    return x + width(piece, index);
}

void TTextLayout::DrawLine(QPainter& painter, const TShownLine& line, int left, int top) const {
    const int x = left + line.Left;
    const int baseline = top + line.Top + FMetrics.ascent();
    const QString& chars = FShown.Chars;
    for (int piece = line.First, i = line.First; i <= line.End; ++i) {
        if (i < line.End && !ExpandsTab(i)) continue;
        painter.drawText(QPoint(x + Advance(line.First, piece), baseline),
                         chars.mid(piece, i - piece));
        piece = i + 1;
    }
    for (int mark : FShown.Marked) {
        if (mark < line.First || mark >= line.End) continue;
        const int markEnd = std::min(line.End, mark + (chars[mark].isHighSurrogate() ? 2 : 1));
        const int from = Advance(line.First, mark);
        const int to = Advance(line.First, markEnd);
        painter.fillRect(QRect(x + from, baseline + FMetrics.underlinePos(), to - from,
                               std::max(1, FMetrics.lineWidth())),
                         painter.pen().color());
    }
}

// Labels lay out the same text again and again: to size themselves, to place a caption, and
// twice per paint for a shadow. The few most recent layouts are kept.
const TTextLayout& CachedLayout(const QFont& font, const QString& text, int width, UINT flags) {
    struct TEntry {
        QString FontKey;
        QString Text;
        int Width;
        UINT Flags;
        std::unique_ptr<TTextLayout> Layout;
    };
    static std::deque<TEntry> recent;
    const QString fontKey = font.key();
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->Width == width && it->Flags == flags && it->Text == text &&
            it->FontKey == fontKey) {
            if (it != recent.begin()) {
                TEntry hit = std::move(*it);
                recent.erase(it);
                recent.push_front(std::move(hit));
            }
            return *recent.front().Layout;
        }
    }
    constexpr size_t kKept = 16;
    if (recent.size() == kKept) recent.pop_back();
    recent.push_front(
        {fontKey, text, width, flags, std::make_unique<TTextLayout>(font, text, width, flags)});
    return *recent.front().Layout;
}

}  // namespace

std::vector<TTextLine> LayoutText(const QFont& font, const QString& text, int width, UINT flags) {
    const TTextLayout& layout = CachedLayout(font, text, width, flags);
    const auto& source = layout.Shown().Source;
    std::vector<TTextLine> lines;
    for (const TShownLine& line : layout.Lines()) {
        const int first = source[size_t(line.First)];
        lines.push_back({first, source[size_t(line.End)] - first, line.Left, line.Width, line.Top});
    }
    return lines;
}

TRect TextRunRect(const QFont& font, const QString& text, int width, UINT flags, int firstChar,
                  int length) {
    assert(firstChar >= 0 && length > 0 && firstChar + length <= text.size());
    const TTextLayout& layout = CachedLayout(font, text, width, flags);
    const auto& lines = layout.Lines();
    const int first = layout.Shown().ShownIndex(firstChar);
    const int end = layout.Shown().ShownIndex(firstChar + length - 1) + 1;
    std::optional<TRect> run;
    for (size_t k = 0; k < lines.size(); ++k) {
        // A line owns everything up to the next line, so swallowed blanks fall after it.
        const TShownLine& line = lines[k];
        const int spanEnd =
            k + 1 < lines.size() ? lines[k + 1].First : int(layout.Shown().Chars.size());
        const int from = std::max(first, line.First);
        const int to = std::min(end, spanEnd);
        if (from >= to) continue;
        const TRect piece{line.Left + layout.Advance(line.First, from), line.Top,
                          line.Left + layout.Advance(line.First, to),
                          line.Top + layout.LineHeight()};
        run = run ? TRect{std::min(run->Left, piece.Left), std::min(run->Top, piece.Top),
                          std::max(run->Right, piece.Right), std::max(run->Bottom, piece.Bottom)}
                  : piece;
    }
    return run.value_or(TRect{});
}

int DrawTextA(TCanvas& canvas, const QString& text, int count, TRect& rect, UINT flags) {
    assert(count >= -1);
    const QFont font = canvas.Font().ToQFont();
    const TTextLayout& layout =
        CachedLayout(font, count < 0 ? text : text.left(count), rect.Width(), flags);
    const int height = int(layout.Lines().size()) * layout.LineHeight();
    if (flags & DT_CALCRECT) {
        int widest = 0;
        for (const TShownLine& line : layout.Lines()) widest = std::max(widest, line.Width);
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + height;
        return height;
    }
    int top = rect.Top;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_BOTTOM)
            top = rect.Bottom - height;
        else if (flags & DT_VCENTER)
            top = rect.Top + (rect.Height() - height) / 2;
    }
    QPainter* painter = canvas.Painter();
    if (!painter) return top - rect.Top + height;  // outside a paint event: nothing to draw on
    painter->save();
    if (!(flags & DT_NOCLIP)) painter->setClipRect(rect.ToQRect(), Qt::IntersectClip);
    painter->setFont(font);
    painter->setPen(ColorToQColor(canvas.Font().Color()));
    painter->setLayoutDirection(flags & DT_RTLREADING ? Qt::RightToLeft : Qt::LeftToRight);
    for (const TShownLine& line : layout.Lines()) layout.DrawLine(*painter, line, rect.Left, top);
    painter->restore();
    return top - rect.Top + height;
}

QString TextWithoutAccelerators(const QString& text) { return ShowText(text, 0).Chars; }
