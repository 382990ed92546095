#pragma once
// A scheduled run: the task starts the program itself with the run switch
// and a batch file's path; the program starts cmd on the file with nothing to
// read (so PAUSE and SET /P end at once), keeps its output in the log beside
// the file, and ends the run when it only repeats itself (an XCOPY question
// asked again and again) or runs past its time limit. Nothing of the window
// is made for it.

#include "errors/Errors.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace horumina {

// The task's last result when the program stopped the run itself or did not
// start it; otherwise cmd's exit code is the result.
inline constexpr std::uint32_t kScheduledRunStopped = 0xFE;
inline constexpr std::uint32_t kScheduledRunNotStarted = 0xFF;

struct RunLimits {
    std::size_t logCapBytes;
    // This much output with no line that had not come before is a run that
    // only repeats itself (a question answered from nothing, asked again).
    // A backup's output always brings new lines: cmd shows each XCOPY line
    // before it runs, and XCOPY names each file it copies.
    std::size_t repeatBytes = std::size_t{128} << 10;
    std::chrono::milliseconds timeLimit;
    // After cmd has ended, what it left running may hold the output this long.
    std::chrono::milliseconds afterExit{2000};

    static RunLimits Scheduled();
};

struct RunReport {
    ScheduledRunEnd end = ScheduledRunEnd::NotStarted;
    std::uint32_t result = kScheduledRunNotStarted;  // what the program exits with
    std::size_t outputBytes = 0;                     // what came through the pipe
    bool logWritten = false;
};

// Runs the batch file at `scriptPath` unattended and reports how it ended.
// A plan that CheckSchedulablePlan refuses is not run; its log says why,
// unless the log's name is taken by a file the program did not make, which
// is then left as it is.
RunReport RunScheduledPlan(const std::string& scriptPath, const RunLimits& limits = RunLimits::Scheduled());

// The program's run mode: when its arguments are the run switch and one
// path, runs that plan and gives the exit code for the program; otherwise
// nothing, and the program starts its window as usual.
std::optional<int> ScheduledRunFromCommandLine(int argc, char** argv);

}  // namespace horumina
