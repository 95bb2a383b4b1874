// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "document_impl.h"
#include "optional_content.h"
#include "page_run.h"
#include "pending_output.h"
#include "run_sides.h"
#include "sheet_run.h"

namespace runfiles {
namespace {

Error DamagedInput(const Document& document, const std::string& detail) {
    return Error(Failure::Damaged, document.Path(),
                 "is a damaged PDF that cannot be read (" + detail + ")");
}

std::unique_ptr<QPDF> BuildRun(const Document& document, const Options& options, Run run,
                               int sheet) {
    const auto sides = detail::RunSides(document, options, run, sheet);
    if (options.output == Output::Sheets) {
        detail::CheckCreep(document.impl(), options, detail::DocumentStack(document, options));
    }
    document.impl().DrawForms();
    auto out = std::make_unique<QPDF>();
    out->setSuppressWarnings(true);
    out->emptyPDF();
    if (options.output == Output::Sheets) {
        detail::AppendSheets(*out, document.impl(), options, run, sides);
    } else {
        detail::AppendPages(*out, document.impl(), sides);
    }
    detail::CarryPrintedLayers(*out, *document.impl().pdf);
    return out;
}

// Building reads only the input, so its faults are the input's, whatever qpdf throws. Writing
// reads the input again, as qpdf copies stream data only then: the output's own faults come as
// Error(WriteFailed) from its sink, and the rest are the input's.
std::unique_ptr<QPDF> Build(const Document& document, const Options& options, Run run, int sheet) {
    try {
        return BuildRun(document, options, run, sheet);
    } catch (const Error&) {
        throw;
    } catch (const QPDFExc& e) {
        throw DamagedInput(document, e.getMessageDetail());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw DamagedInput(document, e.what());
    }
}

void Write(const Document& document, const std::function<void()>& write) {
    try {
        write();
    } catch (const Error&) {
        throw;
    } catch (const QPDFExc& e) {
        throw DamagedInput(document, e.getMessageDetail());
    } catch (const std::bad_alloc&) {
        throw Error(Failure::WriteFailed, document.Path(),
                    "cannot be made into a run: out of memory");
    } catch (const std::exception& e) {
        throw DamagedInput(document, e.what());
    }
}

void Configure(QPDFWriter& writer) {
    // The same input gives the same bytes: an /ID from the content, no dates.
    writer.setDeterministicID(true);
    // The input's streams go out as they came in, unpacked and packed again by no one; what we
    // add is a line or two per sheet, where a compressor's set-up costs more than it saves.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
}

void CheckOutput(const Document& document, const std::string& output, Overwrite overwrite) {
    detail::CheckOutputFolder(output);
    struct stat info {};
    if (::stat(output.c_str(), &info) != 0) return;
    if (info.st_dev == document.impl().device && info.st_ino == document.impl().inode) {
        throw Error(Option::OutputPath, output, "is the input itself; choose another output");
    }
    // Never swapped into place, whatever the overwriting.
    if (S_ISDIR(info.st_mode))
        throw Error(Failure::OutputExists, output, "exists already as a folder");
    if (overwrite == Overwrite::No) throw Error(Failure::OutputExists, output, "exists already");
}

}  // namespace

namespace {

// Checks the options and the outputs, then writes each run to its output and puts them all in
// place together.
void WriteAll(const Document& document, const Options& options,
              const std::vector<std::pair<std::string, Run>>& outputs, Overwrite overwrite,
              int sheet) {
    // Options first: nothing is made for what cannot be written.
    const Stack stack = detail::DocumentStack(document, options);
    detail::RunSides(document, options, Run::Front, sheet);
    if (options.output == Output::Sheets) detail::CheckCreep(document.impl(), options, stack);
    for (const auto& [path, run] : outputs) CheckOutput(document, path, overwrite);

    std::vector<std::unique_ptr<detail::PendingOutput>> pending;
    for (const auto& [path, run] : outputs) {
        pending.push_back(std::make_unique<detail::PendingOutput>(path));
    }
    std::vector<detail::PendingOutput*> all;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        detail::PendingOutput* output = pending[i].get();
        const Run run = outputs[i].second;
        const auto pdf = Build(document, options, run, sheet);
        Write(document, [&] {
            QPDFWriter writer(*pdf);
            writer.setOutputPipeline(output->Sink());
            Configure(writer);
            writer.write();
        });
        output->Finish();
        all.push_back(output);
    }
    detail::CommitAll(all, overwrite);
}

}  // namespace

void WriteRuns(const Document& document, const Options& options, const std::string& frontPath,
               const std::string& backPath, Overwrite overwrite, int sheet) {
    std::error_code frontError;
    std::error_code backError;
    const auto front = std::filesystem::weakly_canonical(frontPath, frontError);
    const auto back = std::filesystem::weakly_canonical(backPath, backError);
    if (frontPath == backPath || (!frontError && !backError && front == back)) {
        throw Error(Option::OutputPath, backPath, "is also the front run's output");
    }
    WriteAll(document, options, {{frontPath, Run::Front}, {backPath, Run::Back}}, overwrite, sheet);
}

void WriteDuplex(const Document& document, const Options& options, const std::string& path,
                 Overwrite overwrite, int sheet) {
    WriteAll(document, options, {{path, Run::Duplex}}, overwrite, sheet);
}

DuplexEdge DuplexEdgeOf(const Document& document, const Options& options) {
    detail::DocumentStack(document, options);
    return detail::DuplexEdgeFor(document.impl(), options);
}

std::string RunBytes(const Document& document, const Options& options, Run run, int sheet) {
    std::string bytes;
    const auto pdf = Build(document, options, run, sheet);
    Write(document, [&] {
        Pl_String sink("run", nullptr, bytes);
        QPDFWriter writer(*pdf);
        writer.setOutputPipeline(&sink);
        Configure(writer);
        writer.write();
    });
    return bytes;
}

}  // namespace runfiles
