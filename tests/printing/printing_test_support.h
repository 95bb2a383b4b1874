// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the printing tests need around the library: the private server's folder, other programs
// run with an argument vector, and a small PDF whose pages say their number as text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace printing_test {

inline std::string PrivateCupsDir() {
    const char* dir = std::getenv("PRIVATE_CUPS_DIR");
    return dir ? dir : "";
}

// Runs a program with `args`, its output into `outputPath` (or nowhere); returns its exit status.
inline int RunProgram(const std::vector<std::string>& args,
                      const std::string& outputPath = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The options the private server handed the job's filters, as its debug log records them:
// "number-up=1 ... sides=one-sided ...". Empty when the log has no such line.
inline std::string JobOptions(int job) {
    const std::string log = ReadFile(PrivateCupsDir() + "/log/error_log");
    const std::string key = "[Job " + std::to_string(job) + "] argv[5]=\"";
    const std::size_t at = log.find(key);
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size();
    return " " + log.substr(start, log.find('"', start) - start) + " ";
}

// The driver of the private server's queue `queue` without its duplex option: the driver of a
// printer that prints one side only.
inline std::string OneSidedDriver(const std::string& queue) {
    const std::string ppd = ReadFile(PrivateCupsDir() + "/ppd/" + queue + ".ppd");
    std::string oneSided;
    for (std::size_t start = 0, end; start < ppd.size(); start = end + 1) {
        end = std::min(ppd.find('\n', start), ppd.size());
        const std::string line = ppd.substr(start, end - start);
        if (line.find("Duplex") == std::string::npos) oneSided += line + "\n";
    }
    return oneSided;
}

// The text of each page of a PDF, as pdftotext reads it.
inline std::vector<std::string> PageTexts(const std::string& pdfPath) {
    std::vector<std::string> pages;
    std::string out = pdfPath + ".txt";
    if (RunProgram({"pdftotext", "-layout", pdfPath, out}) != 0) return pages;
    std::string text = ReadFile(out);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(text.substr(start, end - start));
    return pages;
}

// A PDF of one page per text, each `width` x `height` points, the text in Helvetica.
inline std::string MakePdf(const std::vector<std::string>& texts, int width, int height) {
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    const std::size_t font = 3 + 2 * texts.size();
    for (std::size_t i = 0; i < texts.size(); ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " +
                      std::to_string(texts.size()) + " >>");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string content =
            "BT /F1 48 Tf 72 " + std::to_string(height / 2) + " Td (" + texts[i] + ") Tj ET";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) +
                          " " + std::to_string(height) + "] /Resources << /Font << /F1 " +
                          std::to_string(font) + " 0 R >> >> /Contents " +
                          std::to_string(4 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" +
                          content + "\nendstream");
    }
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace printing_test
