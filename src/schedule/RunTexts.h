#pragma once
// The texts of a scheduled run that a user reads (UTF-8): its log's own
// lines and the notice after a run that needs a look.

#include "schedule/PlanRefusal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace horumina {

// Every line of the log that is the program's own, not the plan's output,
// begins with this (UTF-8), so that a reader tells the two apart.
inline constexpr std::string_view kRunLinePrefix = "ホルミナ: ";
std::string RunLine(std::string_view text);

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
    FilesLeft,      // files the entry selects were not copied (FilesLeftText says more)
    Stopped,        // the run stopped during the entry (repeating itself, a question)
    TimeLimit,      // the run's time limit passed during the entry
    NotStarted,     // cmd could not be started for it (`code`: the system's error)
    NotRun,         // the run had stopped before the entry's turn
};
std::string EntryFailureText(EntryFailure failure, std::uint32_t code, std::size_t count = 0,
                             std::string_view example = {});
// Files left uncopied: `left` in all (`example` one of them); of them
// `unfinished` copies that the run left unfinished and has made to be copied
// again, and `foreign` copies newer than their source with another size,
// which it leaves as they are (`foreignExample` one).
std::string FilesLeftText(std::size_t left, std::string_view example, std::size_t unfinished,
                          std::size_t foreign, std::string_view foreignExample, std::uint32_t code);

// An entry the run cannot check by its files (a wildcard in a folder's name,
// /N, a path taken from where cmd stands in a network folder): judged by
// XCOPY's exit code alone, and the log says so.
std::string EntryNotJudgedLine(std::size_t line);
// Before an entry that an earlier run was cut short in: the copies it left
// unfinished are made to be copied again.
std::string UnfinishedCopiesLine(std::size_t line, std::size_t count, std::string_view example);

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
// title, and its one line (`plan`: the batch file's name, `what` one of the
// short texts below). The details are in the log.
std::string ScheduledRunNoticeTitle();
std::string ScheduledRunNoticeText(std::string_view plan, std::string_view what);
// What the notice says of a run that failed entries ("3 件中 1 件が失敗しました
// (2 行目など)"), of a refused one, of one that found another run of the
// same plan going, of one whose own folder could not be used.
std::string EntriesFailedNoticeText(std::size_t entries, std::size_t failed, std::size_t firstLine);
std::string RefusalNoticeText(const PlanRefusal& refusal);
std::string AlreadyRunningText();
std::string NoPrivateFolderNoticeText();
// The log's line where the user's own folder for the run's files could not
// be made (`code`: the system's error) or is one that others may change
// (`who`).
std::string NoPrivateFolderText(std::string_view folder, std::uint32_t code, std::string_view who);

}  // namespace horumina
