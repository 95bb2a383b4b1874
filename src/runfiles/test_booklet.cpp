// SPDX-License-Identifier: GPL-3.0-or-later

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <sstream>

#include "booklet.h"
#include "label_font.h"
#include "page_mode.h"
#include "runfiles.h"

namespace runfiles {
namespace {

// Sizes are in PDF points.
constexpr double Width = 595.28, Height = 841.89;  // A4
// With two sheets fixed, the booklet has 4 × perSide pages: 16 when perSide is 4.
constexpr int Sheets = 2;

struct Place {
    int sheet = 0;
    bool front = true;
};

// Where each page lands: the first run lists the fronts of sheets 1..S, the second the backs of
// sheets S..1, `perSide` numbers for each side.
std::map<int, Place> Places(int pages, int perSide) {
    // Both runs come back as comma-separated page numbers, which `read` parses below.
    booklet::Runs runs = booklet::GetPages(pages, detail::PageMode(perSide));
    std::map<int, Place> places;
    auto read = [&](const std::string& list, bool front) {
        std::istringstream numbers(list);
        std::string number;
        for (int i = 0; std::getline(numbers, number, ','); ++i) {
            // With perSide 4, entry 5 lies on side 1. In the front run that is sheet 2; in the
            // back run it is sheet Sheets - 1 = 1, because backs are listed from the last sheet
            // down.
            int side = i / perSide;
            places[std::stoi(number)] = {front ? side + 1 : Sheets - side, front};
        }
    };
    read(runs.first, true);
    read(runs.second, false);
    return places;
}

// Helvetica's digits are all 556/1000 of the font size wide.
double DigitsWidth(const std::string& digits, double size) {
    return 0.556 * size * static_cast<double>(digits.size());
}

// "лист 1 из 2, лицевая сторона": the sheet side the page belongs on.
std::u32string PlaceLabel(const Place& place) {
    // The digits of std::to_string are ASCII, so each char widens directly to a char32_t.
    auto digits = [](int n) {
        std::u32string text;
        for (const char c : std::to_string(n)) text += static_cast<char32_t>(c);
        return text;
    };
    return U"лист " + digits(place.sheet) + U" из " + digits(Sheets) + U", " +
           (place.front ? U"лицевая сторона" : U"оборот");
}

std::string PageContent(int number, const Place& place) {
    const std::string digits = std::to_string(number);
    const double numberSize = 220;
    std::ostringstream content;
    // The arrow to the top edge: a stem and a head.
    content << "0.3 g\n"
            << Width / 2 - 18 << " " << Height - 330 << " 36 150 re f\n"
            << Width / 2 - 70 << " " << Height - 180 << " m " << Width / 2 + 70 << " "
            << Height - 180 << " l " << Width / 2 << " " << Height - 80 << " l f\n"
            << "0 g\n";
    // The number is centred by its computed width: for "12" at size 220 that is 0.556 × 220 × 2 =
    // 244.64, so x = (595.28 - 244.64) / 2 = 175.32.
    content << "BT /F1 " << numberSize << " Tf " << (Width - DigitsWidth(digits, numberSize)) / 2
            << " " << Height / 2 - 180 << " Td (" << digits << ") Tj ET\n";
    // The label is set in F2, the font MakeLabelFont adds, in the form LabelString produces for
    // it.
    content << "BT /F2 28 Tf 72 90 Td " << detail::LabelString(PlaceLabel(place)) << " Tj ET\n";
    return content.str();
}

}  // namespace

std::string TestBookletPdf(int perSide) {
    const int pages = Sheets * 2 * perSide;
    const std::map<int, Place> places = Places(pages, perSide);

    QPDF pdf;
    pdf.emptyPDF();
    // Each call makes a new indirect Type1 font dictionary naming one of the standard fonts, with
    // no font file embedded.
    auto font = [&](const char* name) {
        return pdf.makeIndirectObject(QPDFObjectHandle::parse(
            std::string("<< /Type /Font /Subtype /Type1 /Encoding /WinAnsiEncoding /BaseFont /") +
            name + " >>"));
    };
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", font("Helvetica-Bold"));
    fonts.replaceKey("/F2", detail::MakeLabelFont(pdf));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);

    QPDFPageDocumentHelper helper(pdf);
    for (int number = 1; number <= pages; ++number) {
        QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle({0, 0, Width, Height}));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents",
                        QPDFObjectHandle::newStream(&pdf, PageContent(number, places.at(number))));
        // false appends the page after the existing ones instead of putting it first.
        helper.addPage(QPDFPageObjectHelper(page), false);
    }

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // A fixed /ID is what keeps the output byte-for-byte the same on every call.
    writer.setStaticID(true);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    // The writer's buffer is copied out, so the returned string owns its bytes.
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

}  // namespace runfiles
