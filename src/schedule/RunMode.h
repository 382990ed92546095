#pragma once
// How a task starts the program, how long its run may last and what it
// ends with: what the task's XML says, what the run keeps to and what the
// dialog reads back, in one place.

#include <cstdint>
#include <optional>
#include <string_view>

namespace horumina {

// The switch with which the task starts the program in its run mode, the
// batch file's full path after it.
inline constexpr std::string_view kScheduledRunSwitch = "--scheduled-run";

// The limit after which the task scheduler ends a run, in the XML's form,
// and the run's own limit, a little earlier, so that the run can still say
// in its log why it stopped.
inline constexpr std::string_view kTaskTimeLimit = "PT6H";
inline constexpr int kRunTimeLimitSeconds = 6 * 3600 - 5 * 60;

// The task's last result where the program decides it; otherwise the exit
// code of cmd (a plan run as one file) or of the worst entry (0 and 1 are
// success, XCOPY's 2, 4 and 5 are failures).
inline constexpr std::uint32_t kScheduledRunLogIncomplete = 0xFC;  // the log could not be written whole
inline constexpr std::uint32_t kScheduledRunFilesLeft = 0xFD;      // an entry left files uncopied
inline constexpr std::uint32_t kScheduledRunStopped = 0xFE;     // stopped: repeating, or past the time limit
inline constexpr std::uint32_t kScheduledRunNotStarted = 0xFF;  // refused, or cmd could not start

// The program's run mode: when its arguments are the run switch and one
// path, runs that plan unattended (with the system's own RunSystem) and
// gives the exit code for the program; otherwise nothing, and the program
// starts its window as usual.
std::optional<int> ScheduledRunFromCommandLine(int argc, char** argv);

}  // namespace horumina
