#pragma once
// The program's own pictures, drawn in code so that they stay crisp and need no files.
#include <QIcon>
#include <QPixmap>

// The maker's logo at 32 and 16 pixels: the window's and the program's icon, and the window's
// picture.
QIcon MakerIcon();
// Two overlapping pages with folded corners and lines of text, on fuchsia (drawn transparent).
QPixmap CopyGlyph();
