#pragma once
// The log that a scheduled run leaves beside its batch file, "<name>.log",
// replaced at each run: where it is, what marks it as ours (only such a file
// is ever replaced or read back), how large it grows, how the run writes it
// and what the dialog reads back from it. Written in code page 932, as XCOPY
// writes its lines for a Japanese system.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace horumina {

namespace platform {
class OutputFile;
}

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

// The log as a run writes it: output up to what the closing lines leave of
// the cap, then a note that the rest is left out; the closing lines after it
// in any case. The whole log stays within the cap, and a cut never leaves
// half a character of code page 932.
class CappedLog {
public:
    CappedLog(platform::OutputFile& file, std::size_t cap);
    // One line of the program's own (UTF-8; a character that code page 932
    // cannot hold shows as "?").
    void Line(std::string_view utf8);
    // The plan's output as cmd gave it.
    void Output(std::string_view bytes);
    // A closing line; past the cap it is left out, and the log is not whole.
    void Closing(std::string_view utf8);
    // Bytes left before the cap.
    std::size_t Room() const;
    // False once a write failed (a full disk) or a closing line was left out.
    bool Whole() const;

private:
    void Raw(std::string_view bytes);

    platform::OutputFile& file_;
    std::size_t tail_;
    std::size_t cap_;
    std::size_t written_ = 0;
    bool atLineStart_ = true;
    bool inLead_ = false;
    bool cut_ = false;
    bool failed_ = false;
};

}  // namespace horumina
