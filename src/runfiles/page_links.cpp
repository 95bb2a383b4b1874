// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_links.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <map>
#include <optional>

namespace runfiles::detail {
namespace {

// Where a link leads inside its own document: its destination as an array, null where it leads
// nowhere; nothing where it is not a link within the document (a web address, another file).
std::optional<QPDFObjectHandle> InnerDestination(QPDF& input, QPDFObjectHandle annot) {
    // A /Dest on the annotation is used before any action; an action other than /GoTo means the
    // link leaves the document.
    QPDFObjectHandle dest = annot.getKey("/Dest");
    if (dest.isNull()) {
        QPDFObjectHandle action = annot.getKey("/A");
        if (!action.isDictionary() || !action.getKey("/S").isNameAndEquals("/GoTo"))
            return std::nullopt;
        dest = action.getKey("/D");
    }
    // A string names a destination in the /Names /Dests tree, a name one in the catalog's /Dests
    // dictionary; a name the tree lacks leaves found null.
    if (dest.isString()) {
        QPDFObjectHandle names = input.getRoot().getKey("/Names").getKey("/Dests");
        QPDFObjectHandle found = QPDFObjectHandle::newNull();
        if (names.isDictionary()) {
            try {
                QPDFNameTreeObjectHelper(names, input).findObject(dest.getUTF8Value(), found);
            } catch (const std::exception&) {
                found = QPDFObjectHandle::newNull();  // a damaged tree names nothing
            }
        }
        dest = found;
    } else if (dest.isName()) {
        QPDFObjectHandle names = input.getRoot().getKey("/Dests");
        dest = names.isDictionary() ? names.getKey(dest.getName()) : QPDFObjectHandle::newNull();
    }
    // A named destination may be a dictionary holding the array under /D.
    if (dest.isDictionary()) dest = dest.getKey("/D");
    // An empty or non-array destination leads nowhere, which RelinkPages turns into a dropped
    // link.
    if (!dest.isArray() || dest.getArrayNItems() == 0) return QPDFObjectHandle::newNull();
    return dest;
}

}  // namespace

void RelinkPages(Document::Impl& document, std::vector<CopiedPage>& copied) {
    // Maps each document page object to its 0-based index, turning a destination's page reference
    // into a number.
    std::map<QPDFObjGen, std::size_t> index;
    for (std::size_t i = 0; i < document.pages.size(); ++i)
        index.emplace(document.pages[i].getObjectHandle().getObjGen(), i);
    std::map<std::size_t, QPDFObjectHandle> firstCopy;
    // emplace keeps the first entry for a key, so a page copied several times maps to its earliest
    // copy.
    for (CopiedPage& c : copied) firstCopy.emplace(c.from, c.page);

    for (CopiedPage& c : copied) {
        QPDFObjectHandle inputAnnots = document.pages[c.from].getObjectHandle().getKey("/Annots");
        QPDFObjectHandle annots = c.page.getKey("/Annots");
        // Annotations are paired with the input's by position, so a page whose counts differ is
        // left as it is.
        if (!inputAnnots.isArray() || !annots.isArray() ||
            annots.getArrayNItems() != inputAnnots.getArrayNItems())
            continue;
        QPDFObjectHandle kept = QPDFObjectHandle::newArray();
        bool changed = false;
        for (int i = 0; i < annots.getArrayNItems(); ++i) {
            QPDFObjectHandle annot = annots.getArrayItem(i);
            QPDFObjectHandle original = inputAnnots.getArrayItem(i);
            auto dest = original.isDictionary() && annot.isDictionary() &&
                                      original.getKey("/Subtype").isNameAndEquals("/Link")
                                  ? InnerDestination(*document.pdf, original)
                                  : std::nullopt;
            if (!dest) {
                kept.appendItem(annot);
                continue;
            }
            changed = true;
            QPDFObjectHandle target = dest->isNull() ? *dest : dest->getArrayItem(0);
            std::optional<std::size_t> page;
            if (target.isInteger() && target.getIntValue() >= 0) {
                page = static_cast<std::size_t>(target.getIntValue());  // as some writers number
            } else if (target.isIndirect() && index.count(target.getObjGen())) {
                page = index.at(target.getObjGen());
            }
            // A null destination, a page not found, or a page not copied reaches the continue
            // below, which leaves the annotation out of kept and so removes the link.
            const auto there = page ? firstCopy.find(*page) : firstCopy.end();
            if (there == firstCopy.end()) continue;  // its page is not in this file
            // The destination now names the copy in this file: [inputPage3 /XYZ 0 792 null], where
            // that page's first copy is c, becomes [c /XYZ 0 792 null].
            QPDFObjectHandle lead = QPDFObjectHandle::newArray({there->second});
            for (int j = 1; j < dest->getArrayNItems(); ++j) {
                QPDFObjectHandle item = dest->getArrayItem(j);
                // A view's name and numbers; anything else a reader would not take.
                lead.appendItem(item.isName() || item.isNumber() ? item.shallowCopy()
                                                                 : QPDFObjectHandle::newNull());
            }
            // /A goes so that the new /Dest is the only target a reader follows.
            annot.removeKey("/A");
            annot.replaceKey("/Dest", lead);
            kept.appendItem(annot);
        }
        // Only pages with at least one inner link get a new /Annots array.
        if (changed) c.page.replaceKey("/Annots", kept);
    }
}

}  // namespace runfiles::detail
