// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own pictures, drawn in code so that they stay crisp and need no files.
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>

// The maker's logo at 16 and 32 pixels, and at the screen's density: the window's and the
// program's icon, and the window's picture.
QIcon MakerIcon();
// The logo as a square image of `size` pixels, and as an SVG document; both come from one
// description, so the installed icons are the picture the window shows.
QImage MakerLogo(int size);
QByteArray MakerLogoSvg();
// Two overlapping pages with folded corners and lines of text, on a transparent background.
QPixmap CopyGlyph();
