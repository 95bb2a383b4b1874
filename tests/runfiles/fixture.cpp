// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

namespace runfiles_test {

// Returns `count` copies of the one shape, for documents whose pages are all alike; SamePages(3,
// p) gives {p, p, p}.
std::vector<PageShape> SamePages(int count, PageShape page) {
    return std::vector<PageShape>(static_cast<std::size_t>(count), page);
}

namespace {

// Takes the first four numbers as llx, lly, urx, ury; any numbers after them are ignored, and at()
// throws std::out_of_range when there are fewer than four.
QPDFObjectHandle::Rectangle Rectangle(const std::vector<double>& box) {
    return {box.at(0), box.at(1), box.at(2), box.at(3)};
}

}  // namespace

// Builds the test PDF in memory in two passes, one page per shape: the first makes each page and
// its content, the second adds links and form fields, which may point at any page. Only then is
// the file written, locked as `lock` asks.
void WritePdf(const std::string& path, const std::vector<PageShape>& pages, Lock lock) {
    QPDF pdf;
    pdf.emptyPDF();
    // One indirect font object, so every page's /F1 and the form's /Helv name the same font.
    QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFPageDocumentHelper document(pdf);
    // Two optional content groups: Hidden, and Screen, whose usage says it is off when printed.
    QPDFObjectHandle layers = QPDFObjectHandle::parse(
        "<< /Hidden << /Type /OCG /Name (hidden) >> /Screen << /Type /OCG /Name (screen) "
        "/Usage << /Print << /PrintState /OFF >> >> >> >>");
    // Each group becomes an indirect object, so the pages' /Properties and the catalog's
    // /OCProperties refer to the very same groups.
    for (const std::string& name : layers.getKeys())
        layers.replaceKey(name, pdf.makeIndirectObject(layers.getKey(name)));
    // A flat array alternating key and destination, ("page 1", [page /Fit], ...), later used as
    // the /Dests name tree's /Names.
    QPDFObjectHandle names = QPDFObjectHandle::newArray();
    // Pages in document order; the second pass finds a page by its 1-based number at index number
    // - 1.
    std::vector<QPDFObjectHandle> written;
    int number = 0;
    for (const PageShape& shape : pages) {
        ++number;
        std::ostringstream content;
        // Off centre both ways, so that a page drawn turned shows it.
        content << "BT /F1 20 Tf " << shape.width / 4 << ' ' << shape.height * 0.7 << " Td ("
                << number << ") Tj ET\n";
        // Two marked-content blocks, each a filled rectangle and a word; /Hidden and /Screen
        // resolve through the /Properties set below, so the words show only as each layer's state
        // allows.
        if (shape.layers) {
            content << "/OC /Hidden BDC 0 0 60 60 re f BT /F1 20 Tf 10 80 Td (HIDDEN) Tj ET EMC\n"
                    << "/OC /Screen BDC 0 0 120 30 re f BT /F1 20 Tf 10 120 Td (SCREEN) Tj ET EMC\n";
        }
        // Horizontal strokes the full page width at heights 0 to 49 in turn, only to make the
        // content stream longer; 120 lines use each height two or three times.
        for (int line = 0; line < shape.fillerLines; ++line)
            content << "0 " << line % 50 << " m " << shape.width << ' ' << line % 50 << " l S\n";
        QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 " + std::to_string(shape.width) + ' ' +
            std::to_string(shape.height) + "] /Rotate " + std::to_string(shape.rotate) + " >>"));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", font);
        resources.replaceKey("/Font", fonts);
        if (shape.layers) resources.replaceKey("/Properties", layers);
        page.replaceKey("/Resources", resources);
        // Splits the content just before the first " Td ", so the first stream ends inside a text
        // object and the second starts with " Td (1) Tj ET": a reader must join the streams to
        // draw the number.
        if (shape.twoContentStreams) {
            const std::string text = content.str();
            const std::size_t half = text.find(" Td ");
            page.replaceKey(
                "/Contents",
                QPDFObjectHandle::newArray({QPDFObjectHandle::newStream(&pdf, text.substr(0, half)),
                                            QPDFObjectHandle::newStream(&pdf, text.substr(half))}));
        } else if (shape.oneElementContents) {
            page.replaceKey("/Contents", QPDFObjectHandle::newArray(
                                             {QPDFObjectHandle::newStream(&pdf, content.str())}));
        } else {
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content.str()));
        }
        if (!shape.cropBox.empty())
            page.replaceKey("/CropBox", QPDFObjectHandle::newArray(Rectangle(shape.cropBox)));
        if (!shape.trimBox.empty())
            page.replaceKey("/TrimBox", QPDFObjectHandle::newArray(Rectangle(shape.trimBox)));
        // Written only when it differs from 1, the default, with three decimals.
        if (shape.userUnit != 1)
            page.replaceKey("/UserUnit", QPDFObjectHandle::newReal(shape.userUnit, 3));
        // false appends the page at the end, so page order follows `pages`.
        document.addPage(QPDFPageObjectHelper(page), false);
        written.push_back(page);
        names.appendItem(QPDFObjectHandle::newString("page " + std::to_string(number)));
        names.appendItem(QPDFObjectHandle::newArray(
            {page, QPDFObjectHandle::newName("/Fit")}));
    }
    QPDFObjectHandle root = pdf.getRoot();
    bool anyLayers = false;
    bool anyNamedLinks = false;
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    // Every page now exists, so a link may point forward as well as back.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageShape& shape = pages[i];
        anyLayers = anyLayers || shape.layers;
        anyNamedLinks = anyNamedLinks || shape.namedLinkTo != 0;
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        // A borderless 50 by 20 link rectangle at the left edge, `y` points up.
        const auto link = [](int y) {
            return QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [0 " +
                                           std::to_string(y) + " 50 " + std::to_string(y + 20) +
                                           "] >>");
        };
        // linkTo is a 1-based page number; at() throws when it names a page beyond the last.
        if (shape.linkTo != 0) {
            QPDFObjectHandle annot = link(0);
            annot.replaceKey("/Dest", QPDFObjectHandle::newArray(
                                          {written.at(static_cast<std::size_t>(shape.linkTo - 1)),
                                           QPDFObjectHandle::newName("/Fit")}));
            annots.appendItem(pdf.makeIndirectObject(annot));
        }
        // Sits at y 30, clear of the direct link at 0, and goes by name: "page N" must be found in
        // the /Dests tree.
        if (shape.namedLinkTo != 0) {
            QPDFObjectHandle annot = link(30);
            annot.replaceKey("/A", QPDFObjectHandle::parse(
                                       "<< /S /GoTo /D (page " +
                                       std::to_string(shape.namedLinkTo) + ") >>"));
            annots.appendItem(pdf.makeIndirectObject(annot));
        }
        const std::string number = std::to_string(i + 1);
        // A text field that is its own widget, with the print flag (/F 4), listed both in the
        // page's /Annots and in the form's /Fields, and pointing back to its page with /P.
        if (!shape.filledField.empty()) {
            QPDFObjectHandle field = pdf.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /Type /Annot /Subtype /Widget /FT /Tx /F 4 /Rect [20 20 300 50] "
                "/DA (/Helv 12 Tf 0 g) /T (text " + number + ") >>"));
            field.replaceKey("/V", QPDFObjectHandle::newUnicodeString(shape.filledField));
            field.replaceKey("/P", written[i]);
            annots.appendItem(field);
            fields.appendItem(field);
        }
        // A checkbox that is on, with appearances for /Yes and /Off; the /Yes stream borrows the
        // page's resources so that its /F1 resolves.
        if (shape.tickedBox) {
            QPDFObjectHandle box = pdf.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /Type /Annot /Subtype /Widget /FT /Btn /F 4 /Rect [20 60 120 80] /V /Yes "
                "/AS /Yes /T (tick " + number + ") >>"));
            QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
            for (const auto& [state, text] : {std::pair{"/Yes", "BT /F1 10 Tf 2 5 Td (TICKED) Tj ET"},
                                              std::pair{"/Off", ""}}) {
                QPDFObjectHandle look = QPDFObjectHandle::newStream(&pdf, text);
                look.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
                look.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
                look.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 100 20]"));
                look.getDict().replaceKey("/Resources", written[i].getKey("/Resources"));
                appearances.replaceKey(state, look);
            }
            box.replaceKey("/AP", QPDFObjectHandle::newDictionary());
            box.getKey("/AP").replaceKey("/N", appearances);
            box.replaceKey("/P", written[i]);
            annots.appendItem(box);
            fields.appendItem(box);
        }
        if (annots.getArrayNItems() > 0) written[i].replaceKey("/Annots", annots);
    }
    // Present only when some page has a field; /NeedAppearances asks readers to draw the text
    // fields' appearances themselves.
    if (fields.getArrayNItems() > 0) {
        QPDFObjectHandle form = QPDFObjectHandle::parse(
            "<< /NeedAppearances true /DA (/Helv 12 Tf 0 g) /DR << /Font << >> >> >>");
        form.getKey("/DR").getKey("/Font").replaceKey("/Helv", font);
        form.replaceKey("/Fields", fields);
        root.replaceKey("/AcroForm", pdf.makeIndirectObject(form));
    }
    // The name tree's keys in order as long as there are fewer than 10 pages.
    if (anyNamedLinks) {
        root.replaceKey("/Names", QPDFObjectHandle::newDictionary());
        QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
        tree.replaceKey("/Names", names);
        root.getKey("/Names").replaceKey("/Dests", pdf.makeIndirectObject(tree));
    }
    // The default configuration turns Hidden off; its /AS entry applies each listed group's print
    // usage when printing, which turns Screen off on paper.
    if (anyLayers) {
        QPDFObjectHandle properties = QPDFObjectHandle::newDictionary();
        properties.replaceKey("/OCGs", QPDFObjectHandle::newArray(
                                           {layers.getKey("/Hidden"), layers.getKey("/Screen")}));
        QPDFObjectHandle view = QPDFObjectHandle::parse(
            "<< /Order [] /AS [<< /Event /Print /Category [/Print] >>] >>");
        view.replaceKey("/OFF", QPDFObjectHandle::newArray({layers.getKey("/Hidden")}));
        // The same array object as /OCGs, so both list both groups.
        view.replaceKey("/Order", properties.getKey("/OCGs"));
        view.getKey("/AS").getArrayItem(0).replaceKey(
            "/OCGs", QPDFObjectHandle::newArray({layers.getKey("/Screen")}));
        properties.replaceKey("/D", view);
        root.replaceKey("/OCProperties", properties);
    }
    QPDFWriter writer(pdf, path.c_str());
    // A fixed /ID, so writing the same shapes twice gives the same bytes.
    writer.setStaticID(true);
    // AES-256 (R6) with owner password "owner"; the user password is "secret" only for
    // UserPassword and empty otherwise, so the file still opens without one, and printing is
    // withheld only under OwnerForbidsPrinting.
    if (lock != Lock::None) {
        writer.setR6EncryptionParameters(
            lock == Lock::UserPassword ? "secret" : "", "owner", true, false, true, false, false,
            false, lock == Lock::OwnerForbidsPrinting ? qpdf_r3p_none : qpdf_r3p_full, true);
    }
    writer.write();
}

// Writes the bytes unchanged, replacing any file of that name; if the file cannot be opened,
// nothing is written and nothing is reported.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The whole file as bytes; a file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `command` through the shell and returns its standard output; a non-zero exit is recorded as
// a test failure, but the output is still returned.
std::string RunCommand(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string out;
    std::array<char, 4096> buffer;
    // fread returns 0 at end of output, which ends the loop.
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        out.append(buffer.data(), n);
    }
    // release() hands the stream to pclose here, so the deleter does not close it a second time.
    const int status = ::pclose(pipe.release());
    EXPECT_EQ(status, 0) << command;
    return out;
}

// Drops all whitespace, so layout spacing cannot change a comparison; text after the last form
// feed is dropped.
std::vector<std::string> PageTexts(const std::string& pdf) {
    // pdftotext ends every page with a form feed.
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
    std::vector<std::string> pages;
    std::string page;
    for (const char c : text) {
        if (c != '\f') {
            if (!std::isspace(static_cast<unsigned char>(c))) page += c;
            continue;
        }
        pages.push_back(page);
        page.clear();
    }
    return pages;
}

// pdfinfo prints a size line and a rotation line per page; "Page    1 size: 595 x 842 pts" starts
// {595, 842, 0}, and a following "Page    1 rot: 90" sets its rotate to 90. A rotation line before
// any size line is ignored.
std::vector<PageSize> PageSizes(const std::string& pdf) {
    const std::string info = RunCommand("pdfinfo -f 1 -l 100000 '" + pdf + "'");
    const std::regex size(R"(Page +\d+ size: +([\d.]+) x ([\d.]+) pts)");
    const std::regex rotation(R"(Page +\d+ rot: +(\d+))");
    std::vector<PageSize> sizes;
    std::istringstream lines(info);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, size)) {
            sizes.push_back({std::stod(m[1]), std::stod(m[2]), 0});
        } else if (std::regex_search(line, m, rotation) && !sizes.empty()) {
            sizes.back().rotate = std::stoi(m[1]);
        }
    }
    return sizes;
}

}  // namespace runfiles_test
