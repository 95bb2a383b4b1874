// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Win32-style text drawing: alignment, word wrap, tab expansion and accelerator marks.
#include <QFont>
#include <QString>
#include <vector>

#include "Graphics.h"
#include "Messages.h"

constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;  // single-line only
constexpr UINT DT_BOTTOM = 0x8;   // single-line only
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_RTLREADING = 0x20000;

// One line of laid-out text. First and Length index the text as given, accelerator marks
// included; spaces swallowed at a wrap point and line breaks belong to no line. Left, Width and
// Top are pixels from the top left of the rectangle the text is laid out in.
struct TTextLine {
    int First = 0;
    int Length = 0;
    int Left = 0;
    int Width = 0;
    int Top = 0;
    bool operator==(const TTextLine&) const = default;
};

// The lines that DrawTextA draws `text` in, in a rectangle `width` pixels wide, from its top.
// Each line is QFontMetrics(font).height() high. Reads DT_CENTER, DT_RIGHT, DT_WORDBREAK,
// DT_SINGLELINE, DT_EXPANDTABS and DT_NOPREFIX; vertical placement is DrawTextA's.
std::vector<TTextLine> LayoutText(const QFont& font, const QString& text, int width, UINT flags);

// Where the characters [firstChar, firstChar + length) of `text` land in that layout, one line
// high per line they fall on (the bounding rectangle if they fall on several). Spaces swallowed
// at a wrap point lie past the end of the line before them. Empty for a text that shows nothing.
TRect TextRunRect(const QFont& font, const QString& text, int width, UINT flags, int firstChar,
                  int length);

// Draws the first `count` characters of `text` (all of them for -1) in `rect` with the canvas
// font and its colour, leaving the background as it is, and returns the text's height (with
// DT_VCENTER or DT_BOTTOM: from rect's top to the text's bottom); on a canvas without a painter
// it draws nothing. With DT_CALCRECT it draws nothing, needs no painter, and sets rect's Right to
// its left plus the widest line and its Bottom to its top plus the height. An empty text has no
// lines and no height.
int DrawTextA(TCanvas& canvas, const QString& text, int count, TRect& rect, UINT flags);

// The text as DrawTextA shows it with accelerator marks: "&&" as "&", a lone "&" as nothing.
QString TextWithoutAccelerators(const QString& text);
