#pragma once
// The task that runs a batch file at set times, as the system's task
// scheduler reads a task: its XML. Standard C++ only, so that both systems
// test what Windows is given.

#include "script/Schedule.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace horumina {

// The task folder that holds one task per batch file.
inline constexpr std::string_view kTaskFolderName = "ホルミナ";

// The limit after which the task scheduler ends a run, and the run's own
// limit, a little earlier, so that the run can still say in its log why it
// stopped. In the XML's form and in seconds.
inline constexpr std::string_view kTaskTimeLimit = "PT6H";
inline constexpr int kRunTimeLimitSeconds = 6 * 3600 - 5 * 60;

// The switch with which the task starts the program in its run mode, the
// batch file's full path after it.
inline constexpr std::string_view kScheduledRunSwitch = "--scheduled-run";

// The most characters (UTF-16 units, as Windows counts them) that the task
// holds in the program's path and in the folder the action starts in.
inline constexpr std::size_t kTaskPathLimit = 260;

// `utf8`'s length in UTF-16 units.
std::size_t Utf16Length(std::string_view utf8);

// What the task is built from.
struct TaskXmlInput {
    TSchedule schedule;
    std::string scriptPath;   // the batch file's full path
    std::string programPath;  // the program's full path, which the task starts
    std::string userId;       // the signed-in user ("DOMAIN\user")
    int year = 2026;          // the day from which the times count (local time)
    int month = 1;
    int day = 1;
};

// The task's XML (UTF-8 text; its declaration names UTF-16, the form in
// which it is handed to the scheduler). Every text is escaped. Raises
// std::invalid_argument for a schedule out of range (an hour past 23, a week
// without a day), a text that XML cannot hold (a control character), or what
// the scheduler would refuse: no user, a path past kTaskPathLimit.
std::string TaskXml(const TaskXmlInput& input);

// The Exec action's arguments: the run switch and the batch file's path in
// double quotes, as the program's command line is split on Windows (a path
// never holds a double quote, nor ends in "\").
std::string TaskArguments(std::string_view scriptPath);

// The folder the action starts in: the batch file's folder (the part before
// the last "\" or "/"; a drive root keeps its "\").
std::string TaskWorkingFolder(std::string_view scriptPath);

// The task's name inside the task folder: the batch file's name without
// ".bat", then a hash of `identity`, the path in the form the system takes
// for the same file (Windows: full and upper-cased), so that two files of
// one name in two folders get two tasks, and the same file always the same.
// A character that a task name cannot hold becomes "_", and the name has no
// blank at either end (".bat", " backup.bat").
std::string TaskName(std::string_view scriptPath, std::string_view identity);

}  // namespace horumina
