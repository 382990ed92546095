#pragma once
// The log that a scheduled run leaves beside its batch file: what marks it
// as ours, and how large it may grow.

#include <cstddef>
#include <string>

namespace horumina {

// The log's size at most. Output past what the log's closing lines leave of
// it is left out of the log (the run goes on).
inline constexpr std::size_t kScheduleLogCapBytes = std::size_t{4} << 20;
// Kept for the closing lines: the failed entries, the totals, the end.
inline constexpr std::size_t kScheduleLogTailBytes = std::size_t{64} << 10;

// The log's first line begins with this (UTF-8). The log is written in code
// page 932, as XCOPY writes its lines for a Japanese system.
inline constexpr const char* kScheduleLogMarker = "ホルミナ 予約実行の記録";

// kScheduleLogMarker as the log's first bytes hold it.
std::string ScheduleLogMarkerBytes();

}  // namespace horumina
