#pragma once
// The entries of a plan that a run has started and not seen to their end,
// kept in the user's own folder: a run ended from outside (a shutdown, a
// sign-out, the task scheduler's own limit) leaves behind which entries it
// was cut in and since when, so that the next run can tell the copies that
// the cut left unfinished from everything else in the backup.

#include "platform/RunSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace horumina {

struct JournalRecord {
    std::string line;        // the entry's line as the plan holds it (code page 932)
    std::int64_t since = 0;  // when it started (100 ns since 1601, UTC)
    bool operator==(const JournalRecord&) const = default;
};

// The records at `path`; none where there is no file of ours there.
std::vector<JournalRecord> ReadJournal(const std::string& path, platform::RunSystem& system);

// Replaces the records at `path` whole (none: the file goes). False where it
// could not be written.
bool WriteJournal(const std::string& path, const std::vector<JournalRecord>& records,
                  platform::RunSystem& system);

}  // namespace horumina
