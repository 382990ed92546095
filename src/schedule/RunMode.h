#pragma once
// How a task starts the program, and how long its run may last: what the
// task's XML says and what the run itself keeps to, in one place.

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

// The program's run mode: when its arguments are the run switch and one
// path, runs that plan unattended (with the system's own RunSystem) and
// gives the exit code for the program; otherwise nothing, and the program
// starts its window as usual.
std::optional<int> ScheduledRunFromCommandLine(int argc, char** argv);

}  // namespace horumina
