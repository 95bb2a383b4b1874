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
    std::vector<QPDFPageObjectHelper> pages;
    // Each page as a form XObject, made on first use: the sheets place them.
    std::vector<QPDFObjectHandle> forms;
};

}  // namespace runfiles
