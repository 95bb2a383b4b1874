// SPDX-License-Identifier: GPL-3.0-or-later
// Outputs that appear whole or not at all: each is written to a temporary file in its target's
// folder and renamed into place once every output is complete.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runfiles.h"

namespace runfiles::detail {

// Throws NoOutputFolder or OutputNotWritable, naming the target.
void CheckOutputFolder(const std::string& target);

class PendingOutput {
public:
    // Makes the temporary file beside the target; throws Error.
    explicit PendingOutput(std::string target);
    ~PendingOutput();  // removes the temporary file, if it is still there
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    std::FILE* Stream() { return FStream; }
    // Flushes it to the disk with the mode of a new file; throws Error(WriteFailed).
    void Finish();
    const std::string& Target() const { return FTarget; }

private:
    friend void CommitAll(const std::vector<PendingOutput*>& outputs, Overwrite overwrite);
    std::string FTarget;
    std::string FTemporary;
    std::FILE* FStream = nullptr;
    bool FTemporaryExists = false;
};

// Renames the finished outputs into place, in order. If one fails, those already in place are
// put back as they were as far as the file system allows (see the .cpp), and the error is thrown.
void CommitAll(const std::vector<PendingOutput*>& outputs, Overwrite overwrite);

}  // namespace runfiles::detail
