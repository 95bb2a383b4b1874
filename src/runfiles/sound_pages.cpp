// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound_pages.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "runfiles.h"

namespace runfiles::detail {
namespace {

// Far beyond any paper, still far from what doubles lose or overflow in the placements.
constexpr double kMaxCoordinate = 1e6;
// A box must be at least this many units wide and tall, so no kept box collapses to a line or a
// point.
constexpr double kMinSide = 1;

// Marked noreturn so that callers can use it wherever a throw would end the path.
[[noreturn]] void ThrowDamaged(const std::string& path, const std::string& why) {
    throw Error(Failure::Damaged, path, "is a damaged PDF that cannot be read (" + why + ")");
}

// Integers and reals alike come back as doubles; a non-number, or a value that is infinite or not
// a number, comes back empty.
std::optional<double> Number(QPDFObjectHandle value) {
    if (!value.isNumber()) return std::nullopt;
    const double number = value.getNumericValue();  // a real qpdf cannot read is inf or nan
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

// A box is usable only as an array of exactly four finite numbers, each within kMaxCoordinate of
// zero.
bool UsableBox(QPDFObjectHandle box) {
    if (!box.isArray() || box.getArrayNItems() != 4) return false;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const auto number = Number(box.getArrayItem(i));
        if (!number || std::fabs(*number) > kMaxCoordinate) return false;
        v[i] = *number;
    }
    // The corners may come in either order: [612 792 0 0] passes, since VisibleBox orders them
    // later, but [0 0 612 0.5] fails on its height.
    return std::fabs(v[2] - v[0]) >= kMinSide && std::fabs(v[3] - v[1]) >= kMinSide;
}

// What a reader shows for a /Rotate value: a multiple of 90 in 0..270, anything else as none.
std::optional<int> SoundRotation(QPDFObjectHandle rotate) {
    // A real such as 90.0 is not an integer and counts as no rotation.
    if (!rotate.isInteger()) return std::nullopt;
    const long long angle = rotate.getIntValue();
    if (angle % 90 != 0) return std::nullopt;
    // In C++ the remainder keeps the sign of the dividend, hence the added 360: -90 gives (-90 +
    // 360) % 360 = 270, and 450 gives 90.
    return static_cast<int>((angle % 360 + 360) % 360);
}

bool UsableUserUnit(QPDFObjectHandle unit) {
    const auto number = Number(unit);
    return number && *number > 0 && *number <= kMaxCoordinate;
}

}  // namespace

// The walk keeps its own stack, starting from /Pages at depth 1. Depth is tested only at nodes
// that have a /Kids array, so leaf pages never count toward the limit.
void CheckPageTreeDepth(QPDF& pdf, const std::string& path) {
    // The same walk as qpdf's, without its recursion: down /Kids, each node once.
    std::vector<std::pair<QPDFObjectHandle, int>> stack{{pdf.getRoot().getKey("/Pages"), 1}};
    std::set<QPDFObjGen> seen;
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        // The seen set lets a node that is reached twice, or through a cycle, be walked once, so
        // the loop ends.
        if (node.isIndirect() && !seen.insert(node.getObjGen()).second) continue;
        if (!node.isDictionary()) continue;
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray()) continue;
        if (depth > kMaxPageTreeDepth)
            ThrowDamaged(path, "its page tree nests more than " +
                                   std::to_string(kMaxPageTreeDepth) + " levels deep");
        // Kids are pushed last to first, so they are popped in document order.
        for (int i = kids.getArrayNItems() - 1; i >= 0; --i)
            stack.emplace_back(kids.getArrayItem(i), depth + 1);
    }
}

void CheckPageDepth(QPDFPageObjectHelper& page, const std::string& path) {
    // The walk of qpdf's copy, without its recursion; each object once, as qpdf copies it once.
    std::vector<std::pair<QPDFObjectHandle, int>> stack{{page.getObjectHandle(), 0}};
    std::set<QPDFObjGen> seen;
    while (!stack.empty()) {
        auto [value, depth] = stack.back();
        stack.pop_back();
        if (value.isIndirect()) {
            if (!seen.insert(value.getObjGen()).second) continue;
            // The page itself sits at depth 0 and must be walked. Other pages and /Pages nodes
            // reached through it, such as its /Parent, are skipped.
            if (depth > 0 && (value.isPageObject() || value.isPagesObject())) continue;
        }
        // Every value is tested, scalars included, so a chain of 2001 nested arrays is refused.
        if (depth > kMaxObjectDepth)
            ThrowDamaged(path, "its objects refer to each other more than " +
                                   std::to_string(kMaxObjectDepth) + " levels deep");
        if (value.isArray()) {
            for (int i = value.getArrayNItems() - 1; i >= 0; --i)
                stack.emplace_back(value.getArrayItem(i), depth + 1);
        } else if (value.isDictionary() || value.isStream()) {
            // For a stream only its dictionary is walked; its data is not read.
            QPDFObjectHandle dict = value.isStream() ? value.getDict() : value;
            for (const std::string& key : dict.getKeys())
                stack.emplace_back(dict.getKey(key), depth + 1);
        }
    }
}

// Pages are changed in place through their object handles, so the fixes land in the opened
// document itself.
void MakePagesSound(std::vector<QPDFPageObjectHelper>& pages, const std::string& path) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        QPDFObjectHandle page = pages[i].getObjectHandle();
        if (!page.isDictionary())
            ThrowDamaged(path, "page " + std::to_string(i + 1) + " is missing");
        if (!UsableBox(page.getKey("/MediaBox"))) {
            page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(
                                             {0, 0, kDefaultWidth, kDefaultHeight}));
        }
        // These boxes are removed rather than replaced. A missing /CropBox then falls back to the
        // /MediaBox, which is usable by this point.
        for (const char* box : {"/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}) {
            if (page.hasKey(box) && !UsableBox(page.getKey(box))) page.removeKey(box);
        }
        if (page.hasKey("/Rotate")) {
            QPDFObjectHandle rotate = page.getKey("/Rotate");
            const auto angle = SoundRotation(rotate);
            if (!angle) {
                page.removeKey("/Rotate");
            } else if (rotate.getIntValue() != *angle) {
                page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(*angle));
            }
        }
        if (page.hasKey("/UserUnit") && !UsableUserUnit(page.getKey("/UserUnit")))
            page.removeKey("/UserUnit");
    }
}

int Rotation(QPDFPageObjectHelper& page) {
    // A missing or unsound /Rotate reads as 0.
    return SoundRotation(page.getObjectHandle().getKey("/Rotate")).value_or(0);
}

double UserUnit(QPDFPageObjectHelper& page) {
    QPDFObjectHandle unit = page.getObjectHandle().getKey("/UserUnit");
    // A value that is missing, zero, negative or too large reads as 1.0.
    return UsableUserUnit(unit) ? unit.getNumericValue() : 1.0;
}

// Example: a /MediaBox of 0 0 612 792 and a /CropBox of 100 100 700 700 give 100 100 612 700.
QPDFObjectHandle::Rectangle VisibleBox(QPDFPageObjectHelper& page) {
    const auto ordered = [](QPDFObjectHandle::Rectangle r) {
        return QPDFObjectHandle::Rectangle(std::min(r.llx, r.urx), std::min(r.lly, r.ury),
                                           std::max(r.llx, r.urx), std::max(r.lly, r.ury));
    };
    const auto media = ordered(page.getMediaBox().getArrayAsRectangle());
    const auto crop = ordered(page.getCropBox().getArrayAsRectangle());  // else the /MediaBox
    const QPDFObjectHandle::Rectangle shown(
        std::max(crop.llx, media.llx), std::max(crop.lly, media.lly), std::min(crop.urx, media.urx),
        std::min(crop.ury, media.ury));
    // An empty or zero-width meeting falls back to the whole /MediaBox: a crop of 700 0 800 100
    // has llx 700 past urx 612.
    return shown.llx < shown.urx && shown.lly < shown.ury ? shown : media;
}

}  // namespace runfiles::detail
