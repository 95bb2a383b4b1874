// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "runfiles.h"

namespace runfiles {

Document OpenTestBooklet(int perSide) {
    std::string pdf = TestBookletPdf(perSide);
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the six X's in place, so
    // folder holds the real name afterwards.
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/booklet-runs.XXXXXX";
    if (!mkdtemp(folder.data()))
        throw Error(Failure::WriteFailed, folder,
                    std::string("cannot be made: ") + std::strerror(errno));
    std::string path = folder + "/test-booklet.pdf";
    // Its destructor runs on every way out, return or throw, after Document::Open has returned; it
    // holds references to folder and path, which are declared first and so outlive it.
    struct Cleanup {
        const std::string& folder;
        const std::string& path;
        ~Cleanup() {
            unlink(path.c_str());
            rmdir(folder.c_str());
        }
    } cleanup{folder, path};
    {
        std::ofstream file(path, std::ios::binary);
        file.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
        if (!file.flush()) throw Error(Failure::WriteFailed, path, "cannot be written");
    }
    return Document::Open(path);
}

}  // namespace runfiles
