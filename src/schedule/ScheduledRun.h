#pragma once
// A scheduled run: the task starts the program itself with the run switch
// and a batch file's path. Nothing of the window is made for it.
//
// The plan is read once, held as read while the run runs, checked, and what
// was checked runs. A plan the window wrote (its entries, and besides them
// only lines that change nothing when nobody watches: a PAUSE, REM, ECHO, a
// blank line) runs entry by entry: each XCOPY line, byte for byte as saved,
// in a batch file of its own in the user's own folder, so that cmd reads
// its "%%" and "%NAME%" as in the plan, and each entry has its own exit code
// and its own check of what it copied. Any other plan runs as one file, and
// only its last command's exit code is known. Either way nobody answers:
// standard input is the null device, and COPYCMD=/Y lets XCOPY replace an
// older copy without asking (an entry's own /-Y still asks). An entry whose
// output only repeats itself (a question asked again and again) is stopped
// and the next one runs; past the run's time limit nothing more runs.
// Whatever failed reaches the signed-in user as a notice of one line; the
// details are in the log.

#include "platform/RunSystem.h"
#include "schedule/RunMode.h"
#include "schedule/RunTexts.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace horumina {

// What XCOPY is told in every unattended run: overwrite without asking.
inline constexpr const char* kUnattendedCopyCommand = "/Y";

struct RunLimits {
    std::size_t logCapBytes;
    // This much output of one command with no line that had not come before
    // in it, all of it a few lines over and over, is a command that only
    // repeats itself (a question answered from nothing, asked again). What
    // each entry prints is judged on its own.
    std::size_t repeatBytes = std::size_t{128} << 10;
    // For the whole run, all its entries together.
    std::chrono::milliseconds timeLimit;
    // After cmd has ended, what it left running may hold the output this long.
    std::chrono::milliseconds afterExit{2000};

    static RunLimits Scheduled();
};

// One entry of a plan run entry by entry, as it ended.
struct EntryResult {
    std::size_t line = 0;     // of the batch file, from 1
    std::string summaryLine;  // source  --->  destination
    std::uint32_t result = 0;
    std::string failure;        // why it failed, in words; empty when it succeeded
    bool judgedByFiles = true;  // false: by XCOPY's exit code alone
};

struct RunReport {
    ScheduledRunEnd end = ScheduledRunEnd::NotStarted;
    std::uint32_t result = kScheduledRunNotStarted;  // what the program exits with
    std::size_t outputBytes = 0;                     // what came through the pipe
    bool logWritten = false;                         // the log beside the plan was opened and written
    bool logComplete = false;                        // every byte meant for the log reached it
    bool entryByEntry = false;                       // false: the plan ran as one file
    std::vector<EntryResult> entries;                // entry by entry only
    std::size_t failed = 0;
    bool notified = false;  // a notice was handed to the system
};

// Runs the batch file at `scriptPath` unattended through `system` and
// reports how it ended.
RunReport RunScheduledPlan(const std::string& scriptPath, platform::RunSystem& system,
                           const RunLimits& limits = RunLimits::Scheduled());

}  // namespace horumina
