#pragma once
// The texts of 予約 that a user reads: the refusals before the dialog opens
// and the state of a task as the dialog shows it (UTF-8).

#include "errors/Errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace horumina {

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

// What the dialog shows for a value that the task scheduler could not give.
std::string UnknownScheduleValue();

// 前回の結果: the last run's exit code in words; a code without words in hex.
std::string LastResultText(std::optional<std::uint32_t> code);

// A value the scheduler gives as text (次回の実行, 前回の実行), or unknown.
std::string ScheduleValueText(const std::optional<std::string>& value);

// 次回の実行 of a batch file with no task: nothing will run.
std::string NoNextRunText();

// The task's state in one line: registered or not, or unknown when the
// scheduler could not be asked; a registered task whose schedule could not
// be read back says so.
enum class TaskState { Unknown, NotRegistered, Registered, RegisteredScheduleUnread };
std::string TaskStateText(TaskState state);

// The tooltip of 予約 where the system has no task scheduler.
std::string ScheduleUnavailableHint();

}  // namespace horumina
