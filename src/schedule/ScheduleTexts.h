#pragma once
// The texts of 予約 that a user reads (UTF-8): its refusals, the task
// scheduler's failures and the state of a task as the dialog shows it.

#include "errors/Errors.h"
#include "schedule/PlanRefusal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace horumina {

// The system's task scheduler refused or failed a call of 予約, or there is
// none. Carries the system's code (an HRESULT on Windows; 0 where there is
// none) and shows the system's own message for it.
class EScheduleError : public Exception {
public:
    EScheduleError(std::uint32_t code, std::string_view systemMessage);
    // Where the system has no task scheduler of its own (Linux).
    static EScheduleError Unavailable();
    // Where the signed-in user's name, which the task must name, is unknown.
    static EScheduleError NoSignedInUser();
    std::uint32_t code() const noexcept { return code_; }

private:
    explicit EScheduleError(std::string message);
    std::uint32_t code_ = 0;
};

// A batch file that must not be left to run unattended, and why: 予約's
// refusal, raised before anything is registered.
class ESchedulePlanError : public Exception {
public:
    using Reason = PlanRefusal::Reason;
    explicit ESchedulePlanError(PlanRefusal refusal);
    ESchedulePlanError(Reason reason, std::string_view path, std::string_view subject, std::size_t entry = 0);
    Reason reason() const noexcept { return refusal_.reason; }
    const PlanRefusal& refusal() const noexcept { return refusal_; }

private:
    PlanRefusal refusal_;
};

// A refusal as 予約 says it (the file cannot be registered) or as a run's
// log says it (the run did not run the file): what is wrong, and what to do.
enum class RefusalWords { Schedule, Run };
std::string PlanRefusalText(const PlanRefusal& refusal, RefusalWords words);

// No batch file at `scriptPath` to schedule: the same words whether 予約 is
// pressed for it or a task finds it gone.
std::string ScheduleNoFileText(std::string_view scriptPath);

// 予約 pressed with no entries in the window while the batch file holds
// some (as after a restart): the question whether to open it and schedule it.
std::string ScheduleSavedPlanQuestion(std::string_view scriptPath);

// 予約 pressed for a batch file that cannot be scheduled as the window shows
// it: the dialog does not open.
class EScheduleNotSavedError : public Exception {
public:
    enum class Reason {
        NoFile,   // nothing saved under the folder and name of the window yet
        Unsaved,  // the window's script differs from the saved one
    };
    EScheduleNotSavedError(Reason reason, std::string_view scriptPath);
    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

// 予約 pressed in a program that runs from the system's temporary folder (a
// zip viewer's): a task would start it after the folder is gone.
class ETemporaryProgramError : public Exception {
public:
    explicit ETemporaryProgramError(std::string_view programPath);
};

// What the dialog shows for a value that the task scheduler could not give.
std::string UnknownScheduleValue();

// 前回の結果: the last run's exit code in words, from the batch file, from
// the program's own run or from the task scheduler; a code without words of
// its own is named in words with its number.
std::string LastResultText(std::optional<std::uint32_t> code);
// The same with the totals of the last run's entries, where its log gives
// them ("3 件中 1 件が失敗しました").
std::string LastResultText(std::optional<std::uint32_t> code, const std::optional<std::string>& totals);

// The dialog's line on what a scheduled run does where XCOPY would ask
// whether to overwrite: nobody is there to answer.
std::string UnattendedOverwriteNote();

// A value the scheduler gives as text (次回の実行, 前回の実行), or unknown.
std::string ScheduleValueText(const std::optional<std::string>& value);

// 次回の実行 of a batch file with no task: nothing will run.
std::string NoNextRunText();

// The task's state in one line: registered or not, or unknown when the
// scheduler could not be asked; a registered task whose schedule could not
// be read back says so.
// A scheduler that keeps no trigger at all (wine) cannot show any schedule;
// a task switched off in the scheduler never runs, whatever its schedule.
enum class TaskState {
    Unknown,
    NotRegistered,
    Registered,
    RegisteredScheduleUnread,
    RegisteredNoTriggers,
    RegisteredDisabled
};
std::string TaskStateText(TaskState state);

// The program a task starts (実行するプログラム): its path, unknown, or none
// for a batch file with no task.
std::string TaskProgramText(bool registered, const std::optional<std::string>& program);

// What a task whose program is not the running one means, and what 登録
// does about it; "" for the running program or an unknown one.
// `scheduleShown`: whether the dialog shows the task's schedule, which 登録
// then keeps.
enum class TaskProgramNote { None, Other, Gone };
std::string TaskProgramNoteText(TaskProgramNote note, bool scheduleShown);

// What the dialog says before 登録 of a plan that runs as one file (a line
// of it, `line` from 1, is none of the window's and changes something):
// only its last command's result will be known.
std::string WholeFilePlanNote(std::size_t line);

// The tooltip of 予約 where the system has no task scheduler.
std::string ScheduleUnavailableHint();

}  // namespace horumina
