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

// The system's task scheduler, or, where there is none, one that is not
// Available. Making it connects to nothing: the scheduler is first asked
// when the 予約 dialog opens, so start-up never pays for it.
std::unique_ptr<TTaskScheduler> SystemTaskScheduler();

}  // namespace horumina
