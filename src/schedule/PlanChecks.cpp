#include "schedule/PlanChecks.h"

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Program.h"
#include "platform/TaskScheduler.h"
#include "platform/WriteAccess.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduleTexts.h"
#include "schedule/TaskXml.h"
#include "script/AmbiguousPath.h"
#include "script/BatchCommands.h"
#include "script/SavedScript.h"
#include "script/SavedScriptFile.h"
#include "script/XcopyLine.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace horumina {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void refuseAskingEntries(const std::string& scriptPath, std::string_view bytes)
{
    using Reason = ESchedulePlanError::Reason;
    const ScriptTextReading reading = ReadScriptText(bytes);
    // A file that the window would not open is still read for hand-written
    // XCOPY lines; its text is then shown as it stands.
    const std::string_view text = reading.refusal ? bytes : std::string_view(reading.scriptText);
    const std::optional<WaitingCommand> waiting = FirstWaitingXcopy(text);
    if (!waiting)
        return;
    const std::string_view line = CmdLines(text)[waiting->line - 1];
    if (const std::optional<ComposedLine> composed = ReadComposedLine(line);
        composed && composed->options.CheckBox6)
        throw ESchedulePlanError(Reason::AsksEveryRun, scriptPath, SummaryLineOf(*composed), waiting->line);
    throw ESchedulePlanError(waiting->waitSwitch == 'W' ? Reason::WaitsForKey : Reason::AsksEveryRun,
                             scriptPath, line, waiting->line);
}

}  // namespace

void RefuseTemporaryProgram(const std::string& programPath)
{
    if (platform::IsInTemporaryFolder(programPath))
        throw ETemporaryProgramError(programPath);
}

namespace {

// The names that cmd itself gives a value to in a command line, though no
// environment holds them: a path holding one runs another file.
bool isCmdOwnVariable(std::string_view name)
{
    static constexpr const char* kNames[] = {
        "CD",         "DATE",          "TIME",       "RANDOM",
        "ERRORLEVEL", "CMDEXTVERSION", "CMDCMDLINE", "HIGHESTNUMANODENUMBER",
        "__CD__",     "__APPDIR__"};
    if (name.starts_with('='))
        return true;  // "%=C:%", "%=ExitCode%": the hidden ones
    for (const char* known : kNames)
        if (equalsIgnoringCase(name, known))
            return true;
    return false;
}

}  // namespace

std::optional<std::string> VariableInPath(std::string_view path)
{
    // Every stretch between two "%" is tried, not only the pairs read from
    // the left: after a "%" that starts no variable, the next one may.
    for (std::size_t open = path.find('%'); open != std::string_view::npos;) {
        const std::size_t close = path.find('%', open + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view stretch = path.substr(open + 1, close - open - 1);
        // "%NAME:~1,2%" and "%NAME:a=b%" are cmd's parts of NAME's value.
        const std::string_view name = stretch.substr(0, stretch.find(':', stretch.starts_with('=') ? 1 : 0));
        if (!name.empty() && (platform::IsEnvironmentVariable(name) || isCmdOwnVariable(name)))
            return std::string(stretch);
        open = close;
    }
    return std::nullopt;
}

void CheckPlanSavedAsShown(const std::string& scriptPath, std::string_view windowScriptUtf8)
{
    using Reason = EScheduleNotSavedError::Reason;
    if (!platform::PathExists(scriptPath))
        throw EScheduleNotSavedError(Reason::NoFile, scriptPath);
    if (OpenScriptFile(scriptPath).scriptText != windowScriptUtf8)
        throw EScheduleNotSavedError(Reason::Unsaved, scriptPath);
}

void CheckSchedulablePlan(const std::string& scriptPath)
{
    using Reason = ESchedulePlanError::Reason;
    RefuseAmbiguousPath(scriptPath);
    // Before reading: a folder past the limit may not even be read on Windows.
    if (const std::string folder = TaskWorkingFolder(scriptPath); Utf16Length(folder) > kTaskPathLimit)
        throw ESchedulePlanError(Reason::FolderTooLong, scriptPath, folder, kTaskPathLimit);
    const platform::ReadResult script = platform::ReadFileUpTo(scriptPath, kMaxScriptFileBytes);
    if (!IsBatchFileName(scriptPath) || script.status != platform::ReadResult::Status::Ok)
        throw ESchedulePlanError(Reason::Missing, scriptPath, scriptPath);
    if (const std::optional<std::string> name = VariableInPath(scriptPath))
        throw ESchedulePlanError(Reason::VariableInPath, scriptPath, *name);
    refuseAskingEntries(scriptPath, script.bytes);

    if (!ScheduleLogMayBeReplaced(scriptPath))
        throw ESchedulePlanError(Reason::LogNotOurs, scriptPath, ScheduleLogPath(scriptPath));
    RefuseChangeableByOthers(scriptPath);
}

void RefuseChangeableByOthers(const std::string& scriptPath)
{
    using Reason = ESchedulePlanError::Reason;
    if (!platform::HasTaskScheduler())
        return;
    // The plan first: the file a user most often keeps in a shared place.
    std::vector<std::string> paths = {scriptPath, TaskWorkingFolder(scriptPath)};
    for (std::string& file : platform::ProgramFilesToCheck())
        paths.push_back(std::move(file));
    const platform::WriteAccessFinding found = platform::FirstWriteAccessRefusal(paths);
    switch (found.kind) {
    case platform::WriteAccess::Safe: return;
    case platform::WriteAccess::OthersMayWrite:
        throw ESchedulePlanError(Reason::OthersMayChange, found.path, found.who);
    case platform::WriteAccess::NoPermissions:
        throw ESchedulePlanError(Reason::NoPermissions, found.path, {});
    case platform::WriteAccess::CannotBeRead:
        throw ESchedulePlanError(Reason::AccessUnread, found.path,
                                 found.message + " コード " + std::to_string(found.code));
    case platform::WriteAccess::NotUnderstood: break;
    }
    throw ESchedulePlanError(Reason::AccessUnknown, found.path, {});
}

}  // namespace horumina
