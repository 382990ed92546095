#pragma once
// The log that a scheduled run leaves beside its batch file, "<name>.log",
// replaced at each run: where it is, what marks it as ours (only such a file
// is ever replaced or read back), how large it grows and what the dialog
// reads back from it (CappedLog.h: how the run writes it). Written in code
// page 932, as XCOPY writes its lines for a Japanese system.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace horumina {

// The log's size at most. Output past what the log's closing lines leave of
// it is left out of the log (the run goes on).
inline constexpr std::size_t kScheduleLogCapBytes = std::size_t{4} << 20;
// Kept for the closing lines: the failed entries, the totals, the end.
inline constexpr std::size_t kScheduleLogTailBytes = std::size_t{64} << 10;

// The log's first line begins with this (UTF-8).
inline constexpr const char* kScheduleLogMarker = "ホルミナ 予約実行の記録";

// The log of the batch file at `scriptPath`: the path without ".bat", then
// ".log".
std::string ScheduleLogPath(std::string_view scriptPath);

// kScheduleLogMarker as the log's first bytes hold it.
std::string ScheduleLogMarkerBytes();

// Whether a file's first bytes mark it as a log that a scheduled run made.
bool IsScheduleLog(std::string_view bytes);

// Whether a file under the log's name, whose first bytes are `head`, may be
// replaced: a log that a scheduled run made, one that a run started and could
// not write to its end (the first part of the mark, or nothing, as a full
// disk or a power cut leaves it). Anything else is the user's.
bool ScheduleLogMayBeReplaced(std::string_view head);

// Whether a scheduled run has left its log beside the batch file: a file of
// that name that a run did not make is no such log.
bool HasScheduleLog(const std::string& scriptPath);

// The totals of the last run's entries as its log closes with them ("3 件中
// 1 件が失敗しました"), or none where there is no log of ours or it holds
// none (a plan run as one file, a run refused).
std::optional<std::string> LastRunTotals(const std::string& scriptPath);

}  // namespace horumina
