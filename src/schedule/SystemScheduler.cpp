// The system's task scheduler behind TTaskScheduler: each call connects
// afresh, reads or writes one task of ours, and raises what the system says.

#include "schedule/Schedule.h"

#include "platform/Files.h"
#include "platform/LocalTime.h"
#include "platform/Program.h"
#include "platform/TaskScheduler.h"
#include "schedule/PlanChecks.h"
#include "schedule/ScheduleTexts.h"
#include "schedule/TaskXml.h"

namespace horumina {

namespace {

class UnavailableTaskScheduler final : public TTaskScheduler {
public:
    bool Available() const override { return false; }
    std::string RunningProgram() const override { return platform::ProgramPath(); }
    TScheduledTask Find(const std::string&) override { throw EScheduleError::Unavailable(); }
    void Register(const std::string&, const TSchedule&) override { throw EScheduleError::Unavailable(); }
    void Remove(const std::string&) override { throw EScheduleError::Unavailable(); }
};

[[noreturn]] void raise(const platform::TaskSchedulerFailure& failure)
{
    throw EScheduleError(failure.code, failure.message);
}

// One file is one task, however its path is spelled (a short name, "\\?\",
// a network drive's share): both the name and its hash come from the file.
std::string taskName(const std::string& scriptPath)
{
    const std::string own = platform::OwnPath(scriptPath);
    return TaskName(own, platform::PathIdentity(own));
}

class SystemScheduler final : public TTaskScheduler {
public:
    bool Available() const override { return platform::HasTaskScheduler(); }
    std::string RunningProgram() const override { return platform::ProgramPath(); }

    TScheduledTask Find(const std::string& scriptPath) override
    {
        platform::StoredTask stored;
        platform::TaskSchedulerFailure failure;
        if (!platform::FindTask(kTaskFolderName, taskName(scriptPath), stored, failure))
            raise(failure);
        TScheduledTask task;
        task.registered = stored.found;
        if (!stored.found)
            return task;
        task.schedule = ScheduleOfTaskXml(stored.xml);
        task.givesTriggers = TaskXmlHasTriggers(stored.xml);
        task.program = ProgramOfTaskXml(stored.xml);
        if (task.program)
            task.programState =
                platform::PathIdentity(*task.program) == platform::PathIdentity(platform::ProgramPath())
                    ? TaskProgram::Running
                : platform::PathExists(*task.program) ? TaskProgram::Other
                                                      : TaskProgram::Gone;
        task.nextRun = stored.nextRun;
        task.lastRun = stored.lastRun;
        task.lastResult = stored.lastResult;
        task.disabled = stored.enabled == false;
        return task;
    }

    void Register(const std::string& scriptPath, const TSchedule& schedule) override
    {
        CheckSchedulablePlan(scriptPath);
        TaskXmlInput input;
        input.schedule = schedule;
        input.scriptPath = scriptPath;
        input.programPath = platform::ProgramPath();
        if (const std::optional<std::string> name = VariableInPath(input.programPath))
            throw ESchedulePlanError(ESchedulePlanError::Reason::VariableInProgram, input.programPath, *name);
        if (Utf16Length(input.programPath) > kTaskPathLimit)
            throw ESchedulePlanError(ESchedulePlanError::Reason::ProgramTooLong, input.programPath, {},
                                     kTaskPathLimit);
        input.userId = platform::SignedInUser();
        if (input.userId.empty())
            throw EScheduleError::NoSignedInUser();
        const platform::LocalTime today = platform::LocalTimeNow();
        input.year = today.year;
        input.month = today.month;
        input.day = today.day;
        platform::TaskSchedulerFailure failure;
        if (!platform::RegisterTaskXml(kTaskFolderName, taskName(scriptPath), TaskXml(input), failure))
            raise(failure);
    }

    void Remove(const std::string& scriptPath) override
    {
        platform::TaskSchedulerFailure failure;
        if (!platform::DeleteTask(kTaskFolderName, taskName(scriptPath), failure))
            raise(failure);
    }
};

}  // namespace

std::unique_ptr<TTaskScheduler> SystemTaskScheduler()
{
    if (!platform::HasTaskScheduler())
        return std::make_unique<UnavailableTaskScheduler>();
    return std::make_unique<SystemScheduler>();
}

}  // namespace horumina
