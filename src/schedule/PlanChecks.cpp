#include "schedule/PlanChecks.h"

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Program.h"
#include "platform/RunSystem.h"
#include "platform/Text.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduleTexts.h"
#include "schedule/TaskXml.h"
#include "script/BatchCommands.h"
#include "script/SavedScript.h"
#include "script/SavedScriptFile.h"
#include "script/XcopyLine.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

namespace horumina {

namespace {

// The first command that waits for someone on every run: an entry of ours
// named by its summary line, any other by the line as it stands. A file
// that the window would not open is still read for hand-written XCOPY
// lines.
std::optional<PlanRefusal> waitingRefusal(const Plan& plan)
{
    using Reason = PlanRefusal::Reason;
    const ScriptTextReading reading = ReadScriptText(plan.bytes);
    const std::string_view text =
        reading.refusal ? std::string_view(plan.bytes) : std::string_view(reading.scriptText);
    const std::optional<WaitingCommand> waiting = FirstWaitingXcopy(text);
    if (!waiting)
        return std::nullopt;
    const std::string_view line = CmdLines(text)[waiting->line - 1];
    if (const std::optional<ComposedLine> composed = ReadComposedLine(line);
        composed && composed->options.CheckBox6)
        return PlanRefusal{Reason::AsksEveryRun, plan.path, SummaryLineOf(*composed), waiting->line, {}};
    return PlanRefusal{waiting->waitSwitch == 'W' ? Reason::WaitsForKey : Reason::AsksEveryRun,
                       plan.path,
                       std::string(line),
                       waiting->line,
                       {}};
}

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
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::find(std::begin(kNames), std::end(kNames), upper) != std::end(kNames);
}

std::optional<std::string> variableIn(std::string_view path,
                                      const std::function<bool(std::string_view)>& isVariable)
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
        if (!name.empty() && (isVariable(name) || isCmdOwnVariable(name)))
            return std::string(stretch);
        open = close;
    }
    return std::nullopt;
}

// The first of `paths` that someone else may change, as a refusal. Folders
// above what runs count only for who may take away or rename what they hold.
std::optional<PlanRefusal> firstChangeable(const std::vector<std::string>& paths,
                                           const std::vector<std::string>& above, platform::RunSystem& system)
{
    using Reason = PlanRefusal::Reason;
    for (std::size_t i = 0; i < paths.size() + above.size(); ++i) {
        const bool isAbove = i >= paths.size();
        const std::string& path = isAbove ? above[i - paths.size()] : paths[i];
        const platform::WriteAccessFinding found =
            isAbove ? system.WriteAccessAbove(path) : system.WriteAccessOf(path);
        switch (found.kind) {
        case platform::WriteAccess::Safe: continue;
        case platform::WriteAccess::OthersMayWrite:
            return PlanRefusal{Reason::OthersMayChange, found.path, found.who, 0, {}};
        case platform::WriteAccess::NoPermissions:
            return PlanRefusal{Reason::NoPermissions, found.path, {}, 0, {}};
        case platform::WriteAccess::CannotBeRead:
            return PlanRefusal{Reason::AccessUnread,
                               found.path,
                               found.message + " コード " + std::to_string(found.code),
                               0,
                               {}};
        case platform::WriteAccess::NotUnderstood: break;
        }
        return PlanRefusal{Reason::AccessUnknown, found.path, {}, 0, {}};
    }
    return std::nullopt;
}

}  // namespace

void RefuseTemporaryProgram(const std::string& programPath)
{
    if (platform::IsInTemporaryFolder(programPath))
        throw ETemporaryProgramError(programPath);
}

std::optional<std::string> VariableInPath(std::string_view path)
{
    return variableIn(path, [](std::string_view name) { return platform::IsEnvironmentVariable(name); });
}

void CheckPlanSavedAsShown(const std::string& scriptPath, std::string_view windowScriptUtf8)
{
    using Reason = EScheduleNotSavedError::Reason;
    if (!platform::PathExists(scriptPath))
        throw EScheduleNotSavedError(Reason::NoFile, scriptPath);
    if (OpenScriptFile(scriptPath).scriptText != windowScriptUtf8)
        throw EScheduleNotSavedError(Reason::Unsaved, scriptPath);
}

PlanReading ReadPlanFile(const std::string& path, platform::RunSystem& system)
{
    using Reason = PlanRefusal::Reason;
    PlanReading reading;
    platform::HeldRead held = system.ReadAndHold(path, kMaxScriptFileBytes);
    if (!IsBatchFileName(path) || held.status != platform::ReadResult::Status::Ok) {
        const std::string folder = TaskWorkingFolder(path);
        const std::optional<platform::FileFacts> there = system.Facts(folder);
        reading.refusal = there && there->folder ? PlanRefusal{Reason::Missing, path, {}, 0, {}}
                                                 : PlanRefusal{Reason::FolderGone, path, folder, 0, {}};
        return reading;
    }
    reading.plan = ReadPlan(path, std::move(held.bytes));
    reading.hold = std::move(held.hold);
    return reading;
}

std::optional<PlanRefusal> PathRefusal(const Plan& plan, platform::RunSystem& system)
{
    using Reason = PlanRefusal::Reason;
    if (const std::vector<std::string> readings = platform::ConflictingReadings(plan.path);
        readings.size() == 2)
        return PlanRefusal{Reason::AmbiguousPath, plan.path, readings[0], 0, readings[1]};
    if (Utf16Length(plan.folder) > kWorkingFolderLimit)
        return PlanRefusal{Reason::FolderTooLong, plan.path, plan.folder, kWorkingFolderLimit, {}};
    if (const std::optional<std::string> name =
            variableIn(plan.path, [&](std::string_view n) { return system.EnvironmentValue(n).has_value(); }))
        return PlanRefusal{Reason::VariableInPath, plan.path, *name, 0, {}};
    return std::nullopt;
}

std::optional<PlanRefusal> ContentRefusal(const Plan& plan)
{
    using Reason = PlanRefusal::Reason;
    if (plan.Empty())
        return PlanRefusal{Reason::Empty, plan.path, {}, 0, {}};
    return waitingRefusal(plan);
}

std::optional<PlanRefusal> LogRefusal(const Plan& plan, platform::RunSystem& system)
{
    using Reason = PlanRefusal::Reason;
    const std::optional<platform::FileFacts> there = system.Facts(plan.logPath);
    if (!there)
        return std::nullopt;
    if (there->link)
        return PlanRefusal{Reason::LogIsLink, plan.path, plan.logPath, 0, {}};
    // A log of ours never grows past its cap.
    const platform::HeldRead log = system.ReadAndHold(plan.logPath, kScheduleLogCapBytes);
    if (log.status != platform::ReadResult::Status::Ok || !ScheduleLogMayBeReplaced(log.bytes))
        return PlanRefusal{Reason::LogNotOurs, plan.path, plan.logPath, 0, {}};
    return std::nullopt;
}

std::optional<PlanRefusal> WriteAccessRefusal(const Plan& plan, platform::RunSystem& system)
{
    if (!system.HasTaskScheduler())
        return std::nullopt;
    // The plan first: the file a user most often keeps in a shared place
    // (where it is gone, what is left of it: its folder).
    std::vector<std::string> paths = {plan.folder};
    if (system.Facts(plan.path))
        paths.insert(paths.begin(), plan.path);
    std::vector<std::string> above;
    const auto addAbove = [&](const std::string& path) {
        for (std::string& folder : system.FoldersAbove(path))
            if (std::find(above.begin(), above.end(), folder) == above.end())
                above.push_back(std::move(folder));
    };
    addAbove(plan.folder);
    std::vector<std::string> program = system.ProgramFiles();
    if (program.size() >= 2)
        addAbove(program[1]);  // the program's folder
    for (std::string& file : program)
        paths.push_back(std::move(file));
    // A folder that is itself checked whole is not checked again as one above.
    std::erase_if(above, [&](const std::string& folder) {
        return std::find(paths.begin(), paths.end(), folder) != paths.end();
    });
    return firstChangeable(paths, above, system);
}

void CheckSchedulablePlan(const std::string& scriptPath)
{
    platform::SystemRunSystem system;
    PlanReading reading = ReadPlanFile(scriptPath, system);
    if (reading.refusal && reading.refusal->reason == PlanRefusal::Reason::FolderGone)
        reading.refusal->reason = PlanRefusal::Reason::Missing;  // 予約's words: save it first
    if (reading.refusal) {
        // Before reading: a folder past the limit may not even be read on Windows.
        Plan unread = ReadPlan(scriptPath, {});
        if (std::optional<PlanRefusal> path = PathRefusal(unread, system))
            throw ESchedulePlanError(*path);
        throw ESchedulePlanError(*reading.refusal);
    }
    const Plan& plan = *reading.plan;
    for (const std::optional<PlanRefusal>& refusal :
         {PathRefusal(plan, system), ContentRefusal(plan), LogRefusal(plan, system)})
        if (refusal)
            throw ESchedulePlanError(*refusal);
    if (std::optional<PlanRefusal> refusal = WriteAccessRefusal(plan, system))
        throw ESchedulePlanError(*refusal);
}

std::optional<Plan> ReadSavedPlan(const std::string& scriptPath)
{
    platform::SystemRunSystem system;
    return ReadPlanFile(scriptPath, system).plan;
}

}  // namespace horumina
