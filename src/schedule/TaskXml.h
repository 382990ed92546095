#pragma once
// The task that runs a batch file at set times, as the system's task
// scheduler reads a task: its XML, written and read back. Standard C++ only, so that both systems
// test what Windows is given.

#include "schedule/Schedule.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace horumina {

// The task folder that holds one task per batch file.
inline constexpr std::string_view kTaskFolderName = "ホルミナ";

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

// Reading a task back, as the scheduler gives its XML: of what this program
// writes, enough to show the task; none where the XML does not hold it.

// The schedule: its trigger and its settings; none when the XML holds no
// trigger that this program writes (wine keeps none).
std::optional<TSchedule> ScheduleOfTaskXml(std::string_view xml);

// Whether the XML holds any trigger at all, of whatever kind.
bool TaskXmlHasTriggers(std::string_view xml);

// The program the task starts: its Exec action's command, or, where the
// scheduler keeps no action (wine), the program that registered it, which
// the task names as its source. None when neither is there.
std::optional<std::string> ProgramOfTaskXml(std::string_view xml);

}  // namespace horumina
