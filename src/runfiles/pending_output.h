// SPDX-License-Identifier: GPL-3.0-or-later
// Outputs that appear whole or not at all: each is written to a temporary file in its target's
// folder and moved into place once every output is complete.
#pragma once

#include <sys/types.h>
#include <qpdf/Pipeline.hh>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runfiles.h"

namespace runfiles::detail {

// Throws NoOutputFolder or OutputNotWritable, naming the target.
void CheckOutputFolder(const std::string& target);

// The start of the names of our temporary files, short so that any target's name fits beside it.
inline constexpr const char* kTemporaryPrefix = ".booklet-runs.";

class PendingOutput {
public:
    // Makes the temporary file in the target's folder, unnamed where the file system allows, so
    // that it goes with the process whatever ends it; else named, locked while it is ours, and
    // removed by a later run in that folder if a killed one left it. Throws Error.
    explicit PendingOutput(std::string target);
    ~PendingOutput();  // removes the temporary file, if it is still there
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // What qpdf writes into; a failed write throws Error(WriteFailed) naming the target.
    Pipeline* Sink() { return FSink.get(); }
    // Flushes it to the disk with the mode of a new file; throws Error(WriteFailed).
    void Finish();
    const std::string& Target() const { return FTarget; }

private:
    friend void CommitAll(const std::vector<PendingOutput*>& outputs, Overwrite overwrite);
    friend class OutputSink;
    [[noreturn]] void Fail(int error) const;
    void NameTemporary();  // gives an unnamed temporary file a name in the folder
    int LinkTo(const std::string& name) const;
    std::string FTarget;
    std::string FTemporary;  // the temporary file's name, once it has one
    std::FILE* FStream = nullptr;
    int FDescriptor = -1;
    bool FTemporaryExists = false;
    std::unique_ptr<Pipeline> FSink;
};

// Moves the finished outputs into place, in order. If one fails, those already in place are
// put back as they were as far as the file system allows (see the .cpp), and the error is thrown.
void CommitAll(const std::vector<PendingOutput*>& outputs, Overwrite overwrite);

// Removes temporary files of ours in `folder` that no running writer holds and that are older
// than a minute: what a killed run left where files cannot be made unnamed.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace runfiles::detail
