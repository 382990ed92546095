#pragma once
// Whether an XCOPY entry left its copy whole, judged from the files
// themselves rather than from XCOPY's words or its exit code: with /C it
// ends with 0 even when every copy failed, and its messages are in the
// system's language.

#include "script/CopyOptions.h"

#include <cstddef>
#include <string>

namespace horumina {

struct CopyCheck {
    enum class Outcome {
        Complete,       // every file the entry selects is at the destination, as new as the source
        SourceMissing,  // nothing at the source path
        FilesLeft,      // `left` files are missing or older there; `example` is one, from the source
        NotJudged,      // names that XCOPY makes up (/N) cannot be matched
    } outcome = Outcome::Complete;
    std::size_t left = 0;
    std::string example;
};

// After XCOPY ran `source` to `destination` with `options`: the files it
// selects are those of the source (a file, or a folder's files, its
// subfolders' too with /S), hidden ones only with /H, with /U only those the
// destination holds. Each must be there with the source's size and a last
// write no older than the source's (with /D; without, the same), within the
// two seconds that FAT keeps. Links are not followed.
CopyCheck CheckCopy(const std::string& source, const std::string& destination, const TCopyOptions& options);

}  // namespace horumina
