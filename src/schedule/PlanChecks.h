#pragma once
// What 予約 checks before a batch file may run unattended, each a refusal
// with a message that says why: the window asks before the dialog opens, and
// the scheduler and the run itself ask again, for a file may change between.

#include <optional>
#include <string>
#include <string_view>

namespace horumina {

// A task runs the file on disk, so the file must hold exactly the script
// the window shows. Raises EScheduleNotSavedError when there is no file at
// `scriptPath` or it holds another script (the window changed since 作成, or
// the folder or name now name another file), EScriptOpenError when the file
// cannot be read as a batch file of ours.
void CheckPlanSavedAsShown(const std::string& scriptPath, std::string_view windowScriptUtf8);

// Refuses, with a message that says why, a batch file that must not run
// unattended: one that asks on every run, one whose path the scheduler would
// read as another, one whose log name is taken by a file the program did not
// make. Register checks the same before it asks the scheduler; the window
// asks first so that any scheduler behind it meets only plans that may run.
void CheckSchedulablePlan(const std::string& scriptPath);

// Refuses, naming the file or folder and who, a plan that someone besides
// the user (the administrators and the system aside) could change: the
// batch file, its folder, the program, its folder and everything in it. A
// task runs them in the user's name, so whoever can change one runs their
// own code as the user. Permissions that cannot be read or understood are a
// refusal too. Only where the system has a task scheduler: elsewhere nothing
// runs them unattended. CheckSchedulablePlan asks it last.
void RefuseChangeableByOthers(const std::string& scriptPath);

// Refuses, with a message that says to unpack first, a program that runs
// from the system's temporary folder (started straight from a zip viewer):
// a task would start it after the viewer has removed it.
void RefuseTemporaryProgram(const std::string& programPath);

// What stands between the "%" of the first "%NAME%" of `path` that the task
// scheduler or cmd would replace with a value: an environment variable's
// name, one of cmd's own ("%CD%", "%ERRORLEVEL%", "%=C:%"), either with cmd's
// ":~…" or ":a=b" after it. None for a path that reaches the batch file as
// it is ("50%off", "%%", "%none%").
std::optional<std::string> VariableInPath(std::string_view path);

}  // namespace horumina
