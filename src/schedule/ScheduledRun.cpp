#include "schedule/ScheduledRun.h"

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/LocalTime.h"
#include "platform/Notice.h"
#include "platform/Program.h"
#include "platform/Run.h"
#include "platform/TaskScheduler.h"
#include "platform/Text.h"
#include "platform/Utf8.h"
#include "schedule/CappedLog.h"
#include "schedule/CopyCheck.h"
#include "schedule/PlanChecks.h"
#include "schedule/RunMode.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduleTexts.h"
#include "schedule/TaskXml.h"
#include "script/SavedScriptFile.h"
#include "script/XcopyLine.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_set>

namespace horumina {

namespace {

using Clock = std::chrono::steady_clock;

std::string localTime()
{
    const platform::LocalTime t = platform::LocalTimeNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// Whether a command's output has come to repeat itself: progress is a line
// that has not come before in it. A line with no end (a question asked
// again without a line break) counts in pieces.
class RepeatWatch {
public:
    // `newCommand`: whether a line shows that the next command begins (what
    // it prints is judged afresh).
    RepeatWatch(std::size_t limit, std::function<bool(std::string_view line)> newCommand = {})
        : limit_(limit), newCommand_(std::move(newCommand))
    {
    }

    bool Repeating(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (c == '\n' || c == '\r' || line_.size() >= kPiece) {
                endLine();
                if (c == '\n' || c == '\r')
                    continue;
            }
            line_ += c;
        }
        return repeated_ >= limit_;
    }

private:
    static constexpr std::size_t kPiece = 4096;
    static constexpr std::size_t kRemembered = 200000;

    void endLine()
    {
        if (line_.empty()) {
            ++repeated_;
            return;
        }
        if (newCommand_ && newCommand_(line_)) {
            seen_.clear();
            repeated_ = 0;
        }
        if (seen_.size() >= kRemembered)
            seen_.clear();
        if (seen_.insert(std::hash<std::string>{}(line_)).second)
            repeated_ = 0;
        else
            repeated_ += line_.size() + 1;
        line_.clear();
    }

    std::size_t limit_;
    std::function<bool(std::string_view)> newCommand_;
    std::size_t repeated_ = 0;
    std::string line_;
    std::unordered_set<std::size_t> seen_;
};

// cmd shows each command it runs after its prompt ("C:\plans>XCOPY …"): in a
// plan run as one file, an XCOPY shown so begins what the next entry prints.
bool showsAnXcopy(std::string_view line)
{
    const std::size_t prompt = line.find('>');
    if (prompt == std::string_view::npos)
        return false;
    std::string_view command = line.substr(prompt + 1);
    while (!command.empty() && (command.front() == ' ' || command.front() == '@'))
        command.remove_prefix(1);
    if (command.size() < 6)
        return false;
    std::string word(command.substr(0, 5));
    for (char& c : word)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return word == "xcopy" && (command[5] == ' ' || command[5] == '"' || command[5] == '\t');
}

// An entry of a plan run entry by entry: its line as the file holds it.
struct Step {
    std::size_t line = 0;
    std::string bytes;     // code page 932, without CR LF
    std::string lineText;  // UTF-8
};

// The entries of a plan that the window wrote wholly, or none when any
// line is not the window's (or there is no entry): the plan then runs as
// one file.
std::optional<std::vector<Step>> entrySteps(std::string_view bytes)
{
    std::vector<Step> steps;
    bool afterEntry = false;
    std::size_t number = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        const std::string_view line =
            bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? bytes.size() : end + 2;
        ++number;
        if (line.empty()) {
            afterEntry = false;
            continue;
        }
        const platform::Cp932Decoded text = platform::DecodeCp932(line);
        if (!text.ok)
            return std::nullopt;
        if (afterEntry && IsPauseLine(text.utf8)) {
            afterEntry = false;
            continue;
        }
        if (!ReadComposedLine(text.utf8))
            return std::nullopt;
        steps.push_back({number, std::string(line), text.utf8});
        afterEntry = true;
    }
    if (steps.empty())
        return std::nullopt;
    return steps;
}

// One command of a run under the watch, as it ended.
struct CommandEnd {
    ScheduledRunEnd end = ScheduledRunEnd::Exited;
    std::uint32_t code = 0;  // the exit code; the system's error where it did not start
};

class Run {
public:
    Run(const RunLimits& limits, CappedLog& log, RunReport& report)
        : limits_(limits), log_(log), report_(report), started_(Clock::now())
    {
    }

    CommandEnd Command(const std::string& batchFile, const std::string& folder, bool wholeFile)
    {
        platform::WatchedCommand command = platform::BatchFileCommand(batchFile);
        command.workingFolder = folder;
        command.environment = {{"COPYCMD", kUnattendedCopyCommand}};
        int error = 0;
        const auto process = platform::StartWatchedProcess(command, error);
        if (!process)
            return {ScheduledRunEnd::NotStarted, static_cast<std::uint32_t>(error)};

        std::optional<Clock::time_point> exited;
        RepeatWatch watch(limits_.repeatBytes,
                          wholeFile ? showsAnXcopy : std::function<bool(std::string_view)>());
        CommandEnd result;
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (now - started_ >= limits_.timeLimit) {
                result.end = ScheduledRunEnd::TimeLimit;
                break;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(limits_.timeLimit - (now - started_));
            const platform::WatchedProcess::Output out =
                process->Read(static_cast<int>(std::min<long long>(left.count() + 1, 200)));
            if (out.kind == platform::WatchedProcess::Output::Kind::Closed)
                break;
            if (out.kind == platform::WatchedProcess::Output::Kind::Bytes) {
                report_.outputBytes += out.bytes.size();
                log_.Output(out.bytes);
                if (watch.Repeating(out.bytes)) {
                    result.end = ScheduledRunEnd::Repeating;
                    break;
                }
                continue;
            }
            // Quiet: cmd may have ended while something it started holds the pipe.
            if (!exited && process->ExitCode(0))
                exited = Clock::now();
            if (exited && Clock::now() - *exited >= limits_.afterExit)
                break;
        }
        process->Kill();
        if (result.end == ScheduledRunEnd::Exited) {
            const std::optional<std::uint32_t> code = process->ExitCode(5000);
            result.code = code.value_or(kScheduledRunStopped);
            if (!code)
                result.end = ScheduledRunEnd::Repeating;
        }
        return result;
    }

private:
    const RunLimits& limits_;
    CappedLog& log_;
    RunReport& report_;
    Clock::time_point started_;
};

std::string planName(const std::string& scriptPath)
{
    return platform::SplitFolderAndName(scriptPath).name;
}

// A path of an entry's line as the run meets it: variables of the run's
// environment read, and a relative path taken from the plan's folder.
std::string runPath(std::string_view pathInLine, const std::string& folder)
{
    std::string path =
        PathAsRun(pathInLine, [](std::string_view name) { return platform::EnvironmentValue(name); });
    const bool absolute = path.starts_with("\\\\") || path.starts_with("/") ||
                          (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'));
    return absolute || path.empty() ? path : platform::ChildPath(folder, path);
}

// How an entry ended, from its command's end and the files it left.
EntryResult judgeEntry(const Step& step, const CommandEnd& end, const std::string& folder)
{
    EntryResult entry;
    entry.line = step.line;
    const std::optional<ComposedLine> line = ReadComposedLine(step.lineText);
    entry.summaryLine = line ? SummaryLineOf(*line) : step.lineText;
    switch (end.end) {
    case ScheduledRunEnd::Repeating:
        entry.result = kScheduledRunStopped;
        entry.failure = EntryFailureText(EntryFailure::Stopped, 0);
        return entry;
    case ScheduledRunEnd::TimeLimit:
        entry.result = kScheduledRunStopped;
        entry.failure = EntryFailureText(EntryFailure::TimeLimit, 0);
        return entry;
    case ScheduledRunEnd::NotStarted:
        entry.result = kScheduledRunNotStarted;
        entry.failure = EntryFailureText(EntryFailure::NotStarted, end.code);
        return entry;
    default: break;
    }
    entry.result = end.code;
    const CopyCheck check =
        CheckCopy(runPath(line->sourcePath, folder), runPath(line->destinationPath, folder), line->options);
    if (check.outcome == CopyCheck::Outcome::SourceMissing) {
        entry.failure = EntryFailureText(EntryFailure::SourceMissing, end.code);
        if (end.code < 2)
            entry.result = kScheduledRunFilesLeft;
    } else if (end.code >= 2) {
        entry.failure = EntryFailureText(EntryFailure::ExitCode, end.code);
    } else if (check.outcome == CopyCheck::Outcome::FilesLeft) {
        entry.failure = EntryFailureText(EntryFailure::FilesLeft, end.code, check.left, check.example);
        entry.result = kScheduledRunFilesLeft;
    }
    return entry;
}

// The failed entries' lines, as many as the log has room for.
void closeEntries(CappedLog& log, const RunReport& report)
{
    for (const EntryResult& entry : report.entries) {
        if (entry.failure.empty())
            continue;
        const std::string line = ScheduledRunEntryLine(entry.line, entry.summaryLine, entry.failure);
        // The totals and the last line always fit after the list.
        if (log.Room() < line.size() * 2 + 2048)
            break;
        log.Closing(line);
    }
    log.Closing(ScheduledRunTotalsLine(report.entries.size(), report.failed));
}

void notify(TRunNotifier* notifier, RunReport& report, const std::string& scriptPath, const std::string& what,
            bool logWritten)
{
    if (!notifier)
        return;
    RunNotice notice;
    notice.title = ScheduledRunNoticeTitle();
    notice.text = ScheduledRunNoticeText(planName(scriptPath), what);
    notice.openOnClick = logWritten ? ScheduleLogPath(scriptPath) : TaskWorkingFolder(scriptPath);
    notifier->Notify(notice);
    report.notified = true;
}

class SystemNotifier final : public TRunNotifier {
public:
    void Notify(const RunNotice& notice) override
    {
        platform::ShowRunNotice(notice.title, notice.text, notice.openOnClick, kRunNoticeStay);
    }
};

}  // namespace

RunLimits RunLimits::Scheduled()
{
    RunLimits limits;
    limits.logCapBytes = kScheduleLogCapBytes;
    limits.timeLimit = std::chrono::seconds(kRunTimeLimitSeconds);
    return limits;
}

std::unique_ptr<TRunNotifier> SystemRunNotifier()
{
    return std::make_unique<SystemNotifier>();
}

RunReport RunScheduledPlan(const std::string& scriptPath, const RunLimits& limits, TRunNotifier* notifier)
{
    RunReport report;
    // Before anything else: a file of the user's under the log's name is
    // never opened for writing, whatever else is wrong with the plan.
    if (!ScheduleLogMayBeReplaced(scriptPath)) {
        report.end = ScheduledRunEnd::Refused;
        notify(notifier, report, scriptPath,
               ESchedulePlanError(ESchedulePlanError::Reason::LogNotOurs, scriptPath,
                                  ScheduleLogPath(scriptPath))
                   .what(),
               false);
        return report;
    }
    std::string refusal;
    try {
        CheckSchedulablePlan(scriptPath);
    } catch (const Exception& e) {
        refusal = e.what();
    }
    const auto file = platform::ReplaceWithOutputFile(ScheduleLogPath(scriptPath));
    if (!file) {
        notify(notifier, report, scriptPath, ScheduledRunLogIncompleteText(), false);
        return report;
    }
    report.logWritten = true;
    CappedLog log(*file, limits.logCapBytes);
    log.Line(std::string(kScheduleLogMarker) + " " + localTime() + " " + scriptPath);

    const std::string folder = TaskWorkingFolder(scriptPath);
    const platform::ReadResult script = platform::ReadFileUpTo(scriptPath, kMaxScriptFileBytes);
    if (refusal.empty() && script.status != platform::ReadResult::Status::Ok)
        refusal = ScheduleNoFileText(scriptPath);
    std::string trouble;  // what the notice says, where something failed
    if (!refusal.empty()) {
        report.end = ScheduledRunEnd::Refused;
        const std::string line = ScheduledRunEndLine(report.end, localTime(), 0, refusal);
        log.Closing(line);
        trouble = refusal;
    } else if (const std::optional<std::vector<Step>> steps = entrySteps(script.bytes)) {
        report.entryByEntry = true;
        Run run(limits, log, report);
        std::optional<ScheduledRunEnd> stopped;
        report.result = 0;
        for (const Step& step : *steps) {
            CommandEnd end;
            if (stopped) {
                EntryResult skipped;
                skipped.line = step.line;
                const std::optional<ComposedLine> line = ReadComposedLine(step.lineText);
                skipped.summaryLine = line ? SummaryLineOf(*line) : step.lineText;
                skipped.result = kScheduledRunStopped;
                skipped.failure = EntryFailureText(EntryFailure::NotRun, 0);
                report.entries.push_back(skipped);
                continue;
            }
            int error = 0;
            const std::optional<std::string> stepFile =
                platform::WriteTemporaryFile(".bat", step.bytes + "\r\n", error);
            if (!stepFile)
                end = {ScheduledRunEnd::NotStarted, static_cast<std::uint32_t>(error)};
            else {
                end = run.Command(*stepFile, folder, false);
                platform::RemoveFile(*stepFile);
            }
            if (end.end == ScheduledRunEnd::Repeating || end.end == ScheduledRunEnd::TimeLimit)
                stopped = end.end;
            report.entries.push_back(judgeEntry(step, end, folder));
        }
        for (const EntryResult& entry : report.entries) {
            if (!entry.failure.empty())
                ++report.failed;
            report.result = std::max(report.result, entry.result);
        }
        report.end = stopped.value_or(ScheduledRunEnd::Exited);
        closeEntries(log, report);
        if (report.failed > 0) {
            const EntryResult& first = *std::find_if(report.entries.begin(), report.entries.end(),
                                                     [](const EntryResult& e) { return !e.failure.empty(); });
            trouble = EntryTotalsText(report.entries.size(), report.failed) + "。" +
                      std::to_string(first.line) + " 行目: " + first.failure;
        }
    } else {
        Run run(limits, log, report);
        const CommandEnd end = run.Command(scriptPath, folder, true);
        report.end = end.end;
        switch (end.end) {
        case ScheduledRunEnd::Exited:
            report.result = end.code;
            if (end.code >= 2)
                trouble = EntryFailureText(EntryFailure::ExitCode, end.code);
            break;
        case ScheduledRunEnd::NotStarted:
            report.result = kScheduledRunNotStarted;
            trouble = EntryFailureText(EntryFailure::NotStarted, end.code);
            break;
        case ScheduledRunEnd::TimeLimit:
            report.result = kScheduledRunStopped;
            trouble = EntryFailureText(EntryFailure::TimeLimit, 0);
            break;
        default:
            report.result = kScheduledRunStopped;
            trouble = EntryFailureText(EntryFailure::Stopped, 0);
            break;
        }
        log.Closing(ScheduledRunWholeFileLine());
        // Where cmd did not start, the end line gives the system's error.
        log.Closing(ScheduledRunEndLine(report.end, localTime(),
                                        end.end == ScheduledRunEnd::NotStarted ? end.code : report.result));
    }
    if (report.entryByEntry)
        log.Closing(ScheduledRunEndLine(report.end, localTime(), report.result));
    report.logComplete = log.Whole();
    if (!report.logComplete) {
        report.result = std::max(report.result, kScheduledRunLogIncomplete);
        if (trouble.empty())
            trouble = ScheduledRunLogIncompleteText();
    }
    if (!trouble.empty())
        notify(notifier, report, scriptPath, trouble, true);
    return report;
}

std::optional<int> ScheduledRunFromCommandLine(int argc, char** argv)
{
    if (argc < 2 || std::string_view(argv[1]) != kScheduledRunSwitch)
        return std::nullopt;
    const std::vector<std::string> arguments = platform::CommandLineArguments(argc, argv);
    // Where there is no task scheduler of the system's, nothing starts the
    // program this way, and there is no cmd to run a batch file with.
    if (arguments.size() != 3 || !platform::HasTaskScheduler())
        return static_cast<int>(kScheduledRunNotStarted);
    const std::unique_ptr<TRunNotifier> notifier = SystemRunNotifier();
    return static_cast<int>(RunScheduledPlan(arguments[2], RunLimits::Scheduled(), notifier.get()).result);
}

}  // namespace horumina
