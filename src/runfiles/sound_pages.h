// SPDX-License-Identifier: GPL-3.0-or-later
// An opened document's pages made safe to lay out: every value the writers read from a page is
// usable, or the document is refused as damaged.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <string>
#include <vector>

namespace runfiles::detail {

// The size PDF readers give a page whose /MediaBox is missing or unusable: US Letter.
inline constexpr double kDefaultWidth = 612;
inline constexpr double kDefaultHeight = 792;

// Deeper page trees are refused before qpdf walks them: its walks recurse, and a deep enough
// tree overflows the stack. Real documents nest a few levels.
inline constexpr int kMaxPageTreeDepth = 1000;

// Throws Error(Damaged) naming `path` if the page tree nests deeper than kMaxPageTreeDepth.
void CheckPageTreeDepth(QPDF& pdf, const std::string& path);

// Copying a page into another PDF recurses through everything it refers to, as deep as the
// chains of references go; deeper ones than this are refused before qpdf copies them.
inline constexpr int kMaxObjectDepth = 2000;

// Throws Error(Damaged) naming `path` if what the page refers to nests deeper than
// kMaxObjectDepth, not counting the page tree and other pages, which copying leaves behind.
void CheckPageDepth(QPDFPageObjectHelper& page, const std::string& path);

// Makes each page's values what a reader would take them as, so that every later reader of them
// agrees: an unusable /MediaBox becomes US Letter, unusable other boxes go, /Rotate becomes 0, 90,
// 180 or 270 (an angle that is not a multiple of 90 is ignored, as readers do), and an unusable
// /UserUnit goes. A page that is not a page dictionary (a /Kids entry naming no object) throws
// Error(Damaged): the booklet would miss it. Values that are sound are left exactly as they are.
void MakePagesSound(std::vector<QPDFPageObjectHelper>& pages, const std::string& path);

// The page's /Rotate, once sound: 0, 90, 180 or 270.
int Rotation(QPDFPageObjectHelper& page);
// The page's /UserUnit, once sound: a positive number, 1 when absent.
double UserUnit(QPDFPageObjectHelper& page);
// The box a viewer shows of the page, once sound: its /CropBox, else its /MediaBox, clipped to
// the /MediaBox (all of the /MediaBox where they do not meet), with its lower left first.
QPDFObjectHandle::Rectangle VisibleBox(QPDFPageObjectHelper& page);

}  // namespace runfiles::detail
