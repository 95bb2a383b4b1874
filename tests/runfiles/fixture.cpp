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

std::vector<PageShape> SamePages(int count, PageShape page) {
    return std::vector<PageShape>(static_cast<std::size_t>(count), page);
}

void WritePdf(const std::string& path, const std::vector<PageShape>& pages, Lock lock) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFPageDocumentHelper document(pdf);
    int number = 0;
    for (const PageShape& shape : pages) {
        ++number;
        std::ostringstream content;
        // Off centre both ways, so that a page drawn turned shows it.
        content << "BT /F1 20 Tf " << shape.width / 4 << ' ' << shape.height * 0.7 << " Td ("
                << number << ") Tj ET\n";
        QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 " + std::to_string(shape.width) + ' ' +
            std::to_string(shape.height) + "] /Rotate " + std::to_string(shape.rotate) + " >>"));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", font);
        resources.replaceKey("/Font", fonts);
        page.replaceKey("/Resources", resources);
        if (shape.twoContentStreams) {
            const std::string text = content.str();
            const std::size_t half = text.find(" Td ");
            page.replaceKey(
                "/Contents",
                QPDFObjectHandle::newArray({QPDFObjectHandle::newStream(&pdf, text.substr(0, half)),
                                            QPDFObjectHandle::newStream(&pdf, text.substr(half))}));
        } else {
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content.str()));
        }
        if (shape.userUnit != 1)
            page.replaceKey("/UserUnit", QPDFObjectHandle::newReal(shape.userUnit, 3));
        document.addPage(QPDFPageObjectHelper(page), false);
    }
    QPDFWriter writer(pdf, path.c_str());
    writer.setStaticID(true);
    if (lock != Lock::None) {
        writer.setR6EncryptionParameters(lock == Lock::UserPassword ? "secret" : "", "owner", true,
                                         false, true, false, false, false, qpdf_r3p_full, true);
    }
    writer.write();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "runfiles-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Folders a test made read-only would keep their entries otherwise.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FPath, ignored)) {
        if (entry.is_directory(ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(FPath, ignored);
}

std::vector<std::string> TempFolder::List() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FPath)) {
        std::string line = std::filesystem::relative(entry.path(), FPath).string();
        // Appended piecewise: `" " + std::to_string(...)` trips GCC 12's -Wrestrict at -O2.
        if (entry.is_regular_file()) line.append(" ").append(std::to_string(entry.file_size()));
        names.push_back(line);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string RunCommand(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string out;
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe.release());
    EXPECT_EQ(status, 0) << command;
    return out;
}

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
