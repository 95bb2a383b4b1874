// SPDX-License-Identifier: GPL-3.0-or-later
// Links between the pages of a run file.
#pragma once

#include <qpdf/QPDF.hh>

#include <vector>

#include "document_impl.h"

namespace runfiles::detail {

// A page of a run file and the document page (0-based) it was copied from.
struct CopiedPage {
    QPDFObjectHandle page;
    std::size_t from;
};

// Makes every link of the copied pages that leads within the document lead to its page's first
// copy in the run file, or removes it where that page is not there: a run file holds no names
// for destinations, and the pages' references to other pages do not survive copying.
void RelinkPages(Document::Impl& document, std::vector<CopiedPage>& copied);

}  // namespace runfiles::detail
