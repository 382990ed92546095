#pragma once
// The texts of a scheduled run that a user reads (UTF-8): its log's own
// lines and the notice after a run that needs a look.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace horumina {

// How a scheduled run ended, as the last line of its log says.
enum class ScheduledRunEnd {
    Exited,      // cmd ended on its own, with its exit code
    Repeating,   // nothing but the same output again: stopped
    TimeLimit,   // past the run's time limit: stopped
    NotStarted,  // cmd could not be started (the system's error code)
    Refused,     // the plan may not run unattended (`detail`: why)
};

// The lines of a scheduled run's log (UTF-8, without line breaks): the note
// where the log stops taking output, and the last line. `when` is the local
// time of day.
std::string ScheduledRunCutLine(std::size_t capBytes);
std::string ScheduledRunEndLine(ScheduledRunEnd end, std::string_view when, std::uint32_t code,
                                std::string_view detail = {});

// Why one entry of a scheduled run failed, in words for its log line.
enum class EntryFailure {
    ExitCode,       // XCOPY ended with a failing code (`code`: 2, 4, 5, …)
    SourceMissing,  // the source was not there after the entry (`code`: XCOPY's)
    FilesLeft,      // files the entry selects were not copied (`count`, `example`)
    Stopped,        // the run stopped during the entry (repeating itself, a question)
    TimeLimit,      // the run's time limit passed during the entry
    NotStarted,     // cmd could not be started for it (`code`: the system's error)
    NotRun,         // the run had stopped before the entry's turn
};
std::string EntryFailureText(EntryFailure failure, std::uint32_t code, std::size_t count = 0,
                             std::string_view example = {});

// The closing lines of a scheduled run that ran each entry on its own: one
// per failed entry (its line number from 1, its summary line, why), then the
// totals.
std::string ScheduledRunEntryLine(std::size_t line, std::string_view summaryLine, std::string_view why);
std::string ScheduledRunTotalsLine(std::size_t entries, std::size_t failed);
// The totals alone: "3 件中 1 件が失敗しました", or that all succeeded.
std::string EntryTotalsText(std::size_t entries, std::size_t failed);
// A run whose batch file holds lines the window does not write: it ran as
// one file, and only its last command's exit code is known.
std::string ScheduledRunWholeFileLine();
// The log could not be written to its end (a full disk): the note the
// notice gives instead.
std::string ScheduledRunLogIncompleteText();

// The notice to the signed-in user after a run that needs a look: its
// title, and its one line (`plan`: the batch file's name).
std::string ScheduledRunNoticeTitle();
std::string ScheduledRunNoticeText(std::string_view plan, std::string_view what);

}  // namespace horumina
