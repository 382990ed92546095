#pragma once
// Whether an XCOPY entry left its copy whole, judged from the files
// themselves rather than from XCOPY's words or its exit code: with /C it
// ends with 0 even when every copy failed, and its messages are in the
// system's language.

#include "platform/RunSystem.h"
#include "schedule/RunPaths.h"
#include "script/CopyOptions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace horumina {

// An entry as the check meets it.
struct CopyCheckInput {
    RunPath source;
    RunPath destination;
    TCopyOptions options;
    // The run's own files and folders (its log, its private folder): never
    // judged, never looked into, wherever a source holds them.
    std::vector<platform::FileId> ownIds;
    std::vector<std::string> ownNames;  // their names, to find them by without asking for every file's id
    // A copy written between these two times whose time is not its
    // source's is one the run itself wrote and may write again: from the
    // time the entry started (this run's, or that of an earlier run that was
    // cut short during the entry) until the check. A copy dated later than
    // the check is no run's.
    std::optional<std::int64_t> writtenSince;
    std::int64_t writtenUntil = 0;
    // Whether the entry was cut short (stopped, or its run ended from
    // outside): then such a copy is unfinished whatever its size, for a copy
    // cut short may already have its whole size.
    bool cut = false;
};

struct CopyCheck {
    enum class Outcome {
        Complete,       // every file the entry selects is at the destination, whole and current
        SourceMissing,  // nothing at the source path
        FilesLeft,      // `left` files are missing, older or not whole there; `example` is one
        NotJudged,      // where XCOPY looks, or what it names its copies (/N), cannot be told
    } outcome = Outcome::Complete;
    std::size_t left = 0;
    std::string example;  // from the source ("sub\a.txt")
    // Of those left, copies that the run wrote and did not finish: each with
    // its source's last write, so that the run can make it older than that
    // and XCOPY copies it again (with /D it would pass over a copy newer than
    // its source for ever).
    struct Unfinished {
        std::string copy;
        std::string shown;
        std::int64_t sourceModified = 0;
    };
    std::vector<Unfinished> unfinished;
    // Of those left, copies newer than their source with another size that
    // the run cannot show to be its own (the user may have changed the
    // backup): reported, never replaced.
    std::size_t foreign = 0;
    std::string foreignExample;
};

// After (or, with `writtenSince` of an earlier run, before) XCOPY ran the
// entry: the files it selects are those of the source (a file, a folder's
// files and with /S its subfolders' too, or the files that match a pattern in
// its folder and with /S in the subfolders), hidden and system ones only with
// /H, with /U only those the destination holds; links are not followed. Each
// must be at the destination with the source's size and a last write no
// older than the source's (two seconds of slack, as FAT keeps time); with /D
// a copy newer than its source is left as XCOPY leaves it, when it has the
// source's size.
CopyCheck CheckCopy(const CopyCheckInput& input, platform::RunSystem& system);

}  // namespace horumina
