#pragma once
// What 予約 checks before a batch file may run unattended, and what every
// scheduled run checks again before it starts anything: a file may change
// between. Each check takes the plan as one value read once, and gives its
// refusal as a value; 予約 raises it, a run writes it into its log.

#include "schedule/Plan.h"
#include "schedule/PlanRefusal.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace horumina {

namespace platform {
class HeldFile;
class RunSystem;
}  // namespace platform

// The longest folder, in characters (UTF-16 units), that cmd can stand in:
// Windows keeps a current folder with its final "\" and a NUL in MAX_PATH.
inline constexpr std::size_t kWorkingFolderLimit = 258;

// A task runs the file on disk, so the file must hold exactly the script
// the window shows. Raises EScheduleNotSavedError when there is no file at
// `scriptPath` or it holds another script (the window changed since 作成, or
// the folder or name now name another file), EScriptOpenError when the file
// cannot be read as a batch file of ours.
void CheckPlanSavedAsShown(const std::string& scriptPath, std::string_view windowScriptUtf8);

// The batch file at `path` read once as a plan, or why it cannot be:
// Missing (no file, no batch file's name, unreadable, too large) or
// FolderGone (its folder is not there either).
struct PlanReading {
    std::optional<Plan> plan;
    std::optional<PlanRefusal> refusal;
    // The file held as it was read, while this lives (RunSystem::ReadAndHold):
    // cmd reads a plan run as one file from the disk.
    std::shared_ptr<platform::HeldFile> hold;
};
PlanReading ReadPlanFile(const std::string& path, platform::RunSystem& system);

// The checks, each the first refusal it finds:
// - the path as the task scheduler and cmd take it: two readings, a folder
//   longer than cmd can stand in, %NAME% of a variable;
std::optional<PlanRefusal> PathRefusal(const Plan& plan, platform::RunSystem& system);
// - what the plan holds: nothing that copies, an XCOPY that asks (/P) or
//   waits for a key (/W);
std::optional<PlanRefusal> ContentRefusal(const Plan& plan);
// - the log's name, taken by a file the program did not make, a link or a
//   folder (looked at, never opened for writing; a run opens it as
//   OpenScheduleLog says);
std::optional<PlanRefusal> LogRefusal(const Plan& plan, platform::RunSystem& system);
// - who else may change what a task runs in the user's name: the batch file,
//   its folder, the program, its folder and everything in it, and every
//   folder above the two up to the root of its drive (whoever may rename one
//   of those can put a folder of their own in its place). Permissions that
//   cannot be read or understood are a refusal too. Only where the system
//   has a task scheduler: elsewhere nothing runs them unattended.
std::optional<PlanRefusal> WriteAccessRefusal(const Plan& plan, platform::RunSystem& system);

// 予約's checks for the file at `scriptPath` (read once, with the system's
// own), in the order a user meets them; raises ESchedulePlanError. Register
// checks the same before it asks the scheduler; the window asks first so
// that any scheduler behind it meets only plans that may run.
void CheckSchedulablePlan(const std::string& scriptPath);

// The plan 予約 would hand to the scheduler, for what the dialog says of it
// (whether it runs entry by entry); none where it cannot be read.
std::optional<Plan> ReadSavedPlan(const std::string& scriptPath);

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
