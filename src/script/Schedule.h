#pragma once
// 予約: a saved batch file run at set times by the system's own task
// scheduler. The program keeps no schedule of its own: what a task holds is
// asked of the scheduler each time, and the window only ever meets it through
// TTaskScheduler, so that window tests can put a fake behind it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace horumina {

enum class ScheduleKind { None, Daily, Weekly, AtLogon };

struct TSchedule {
    ScheduleKind kind = ScheduleKind::None;
    int hour = 22;                   // 0..23, for Daily and Weekly
    int minute = 0;                  // 0..59
    std::array<bool, 7> weekdays{};  // Sunday first; for Weekly, at least one
    bool runWhenMissed = true;       // a run missed while the PC was off comes at the next start
    bool runOnBattery = true;
    bool operator==(const TSchedule&) const = default;
};

// What the task scheduler holds for one batch file. A value that the
// scheduler cannot give stays empty, and the window says it is unknown
// rather than show a wrong one.
// The program a registered task starts, measured against the one running:
// a task outlives a move, an update or a delete of the program's folder.
enum class TaskProgram {
    Unknown,  // the scheduler gives no program back
    Running,  // the running program
    Other,    // another program file, still there
    Gone,     // a program file that is no longer there
};

struct TScheduledTask {
    bool registered = false;
    std::optional<TSchedule> schedule;  // as registered, where it can be read back
    // False where the scheduler gives back no trigger at all (wine keeps
    // none): the schedule is then not unreadable but not shown by the system.
    bool givesTriggers = true;
    std::optional<std::string> program;  // the program the task starts, as the scheduler has it
    TaskProgram programState = TaskProgram::Unknown;
    std::optional<std::string> nextRun;  // local time, "2026/12/13 22:00"
    std::optional<std::string> lastRun;
    std::optional<std::uint32_t> lastResult;  // the last run's exit code
    bool disabled = false;                    // switched off in the scheduler: it never runs
};

class TTaskScheduler {
public:
    virtual ~TTaskScheduler() = default;

    // False where there is no task scheduler to ask (Linux): 予約 is then
    // disabled. Asking touches nothing of the system.
    virtual bool Available() const = 0;

    // The program that a task registered now would start: the running one.
    virtual std::string RunningProgram() const = 0;

    // Each raises EScheduleError with the system's message when the
    // scheduler refuses or fails; nothing half-made is left behind.
    virtual TScheduledTask Find(const std::string& scriptPath) = 0;
    virtual void Register(const std::string& scriptPath, const TSchedule& schedule) = 0;
    virtual void Remove(const std::string& scriptPath) = 0;
};

// Where a scheduled run leaves its output: "<name>.log" beside the batch
// file, replaced at each run.
std::string ScheduleLogPath(std::string_view scriptPath);

// What stands between the "%" of the first "%NAME%" of `path` that the task
// scheduler or cmd would replace with a value: an environment variable's
// name, one of cmd's own ("%CD%", "%ERRORLEVEL%", "%=C:%"), either with cmd's
// ":~…" or ":a=b" after it. None for a path that reaches the batch file as
// it is ("50%off", "%%", "%none%").
std::optional<std::string> VariableInPath(std::string_view path);

// Whether a file's first bytes mark it as a log that a scheduled run made:
// only such a file is ever replaced by the next run.
bool IsScheduleLog(std::string_view bytes);

// The schedule of a task's XML as the scheduler gives it back: its trigger
// and its settings; none when it holds no trigger that this program writes
// (wine keeps no trigger).
std::optional<TSchedule> ScheduleOfTaskXml(std::string_view xml);

// Whether a task's XML holds any trigger at all, of whatever kind.
bool TaskXmlHasTriggers(std::string_view xml);

// The program a task's XML starts: its Exec action's command, or, where the
// scheduler keeps no action (wine), the program that registered it, which
// the task names as its source. None when neither is there.
std::optional<std::string> ProgramOfTaskXml(std::string_view xml);

// Refuses, with a message that says to unpack first, a program that runs
// from the system's temporary folder (started straight from a zip viewer):
// a task would start it after the viewer has removed it.
void RefuseTemporaryProgram(const std::string& programPath);

// Refuses, with a message that says why, a batch file that must not run
// unattended: one that asks on every run, one whose path the scheduler would
// read as another, one whose log name is taken by a file the program did not
// make. Register checks the same before it asks the scheduler; the window
// asks first so that any scheduler behind it meets only plans that may run.
void CheckSchedulablePlan(const std::string& scriptPath);

// Whether the log's name beside the batch file is free or held by a log that
// a scheduled run made: only then is it ever opened for writing.
bool ScheduleLogMayBeReplaced(const std::string& scriptPath);

// The system's task scheduler, or, where there is none, one that is not
// Available. Making it connects to nothing: the scheduler is first asked
// when the 予約 dialog opens, so start-up never pays for it.
std::unique_ptr<TTaskScheduler> SystemTaskScheduler();

}  // namespace horumina
