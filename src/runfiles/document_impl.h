// SPDX-License-Identifier: GPL-3.0-or-later
// What an opened document holds, for the writers inside the library.
#pragma once

#include <sys/types.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <memory>
#include <string>
#include <vector>

#include "runfiles.h"

namespace runfiles {

struct Document::Impl {
    std::string path;
    dev_t device = 0;  // to know the input again under another name
    ino_t inode = 0;
    std::shared_ptr<const std::string> bytes;  // what qpdf reads, for a document from memory
    std::unique_ptr<QPDF> pdf;
    std::vector<QPDFPageObjectHelper> pages;  // made sound on opening (sound_pages.h)
    std::vector<bool> depthChecked;           // each page's CheckPageDepth, once it passed

    bool formsDrawn = false;

    // The page, checked for copying: throws Error(Damaged) where copying it would recurse too deep.
    QPDFPageObjectHelper& PageToCopy(std::size_t index);
    // Draws the form fields, and the annotations that print along with them, into their pages as
    // they print, their appearances made where the form leaves that to the reader: a run file
    // holds no form, and sheets no annotations. Once, and only for a document with a form; qpdf's
    // exceptions pass through.
    void DrawForms();
};

}  // namespace runfiles
