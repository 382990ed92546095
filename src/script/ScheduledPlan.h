#pragma once
// What the window asks about a batch file before and while 予約 shows it:
// that the file on disk is the plan the window shows, and whether a
// scheduled run has left its log yet.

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

// Whether a scheduled run has left its log (ScheduleLogPath) beside the
// batch file: a file of that name that a run did not make is no such log.
bool HasScheduleLog(const std::string& scriptPath);

// The totals of the last run's entries as its log closes with them ("3 件中
// 1 件が失敗しました"), or none where there is no log of ours or it holds
// none (a plan run as one file, a run refused).
std::optional<std::string> LastRunTotals(const std::string& scriptPath);

}  // namespace horumina
