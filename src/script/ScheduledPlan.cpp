/*
 * Checks, before and while 予約 shows a batch file, that the file on disk holds exactly the window's
 * script, and whether a scheduled run has left its log beside it.
 */
#include "script/ScheduledPlan.h"

#include "errors/ScheduleTexts.h"
#include "platform/Platform.h"
#include "script/SavedScriptFile.h"
#include "script/Schedule.h"
#include "script/ScheduleLog.h"

namespace horumina {

void CheckPlanSavedAsShown(const std::string& scriptPath, std::string_view windowScriptUtf8)
{
    using Reason = EScheduleNotSavedError::Reason;
    if (!platform::PathExists(scriptPath))
        throw EScheduleNotSavedError(Reason::NoFile, scriptPath);
    if (OpenScriptFile(scriptPath).scriptText != windowScriptUtf8)
        throw EScheduleNotSavedError(Reason::Unsaved, scriptPath);
}

bool HasScheduleLog(const std::string& scriptPath)
{
    // A missing or unreadable file counts as no log, and so does one whose first bytes
    // IsScheduleLog does not accept.
    const platform::ReadResult log =
        platform::ReadFileUpTo(ScheduleLogPath(scriptPath), kScheduleLogCapBytes + kScheduleLogTailBytes);
    return log.status == platform::ReadResult::Status::Ok && IsScheduleLog(log.bytes);
}

}  // namespace horumina
