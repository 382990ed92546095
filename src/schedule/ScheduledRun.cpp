#include "schedule/ScheduledRun.h"

#include "schedule/CappedLog.h"
#include "schedule/CopyCheck.h"
#include "schedule/PlanChecks.h"
#include "schedule/RepeatWatch.h"
#include "schedule/RunJournal.h"
#include "schedule/RunMode.h"
#include "schedule/RunPaths.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduleTexts.h"
#include "schedule/TaskXml.h"
#include "script/ScriptFile.h"

#include "platform/Program.h"

#include <algorithm>
#include <cstdio>

namespace horumina {

namespace {

// A copy the run left unfinished is made this much older than its source,
// so that XCOPY's /D copies it again.
constexpr std::int64_t kMadeOlder = 24LL * 3600 * 10000000;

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

// The plan's files in the user's own folder are named after its path as the
// task hands it over (the same string every night): a hash of it, without
// regard to ASCII case or the separator's spelling, as Windows compares.
std::string planId(const std::string& path)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : path) {
        if (c == '/')
            c = '\\';
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string inFolder(const std::string& folder, std::string_view name)
{
    const char separator = folder.starts_with('/') ? '/' : '\\';
    return folder + (folder.ends_with(separator) ? "" : std::string(1, separator)) + std::string(name);
}

std::string nameOf(const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A log that cannot be written: every write fails, so that the run knows its
// log is not whole.
class NoLog final : public platform::OutputFile {
public:
    bool Write(std::string_view) override { return false; }
};

// One command of a run under the watch, as it ended.
struct CommandEnd {
    ScheduledRunEnd end = ScheduledRunEnd::Exited;
    std::uint32_t code = 0;  // the exit code; the system's error where it did not start
};

class Run {
public:
    Run(const std::string& scriptPath, platform::RunSystem& system, const RunLimits& limits)
        : path_(scriptPath), system_(system), limits_(limits), started_(system.Steady())
    {
    }

    RunReport Go();

private:
    std::string localTime()
    {
        const platform::LocalTime t = system_.Local();
        char text[32];
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
        return text;
    }

    bool pastTimeLimit() { return system_.Steady() - started_ >= limits_.timeLimit; }

    std::optional<std::string> ownFolder();
    // The log beside the plan, or, where the run may not write there, none.
    platform::LogOpening::Result openLog(const Plan& plan);
    // A refusal: written into the log beside the plan where there is one,
    // else into a log of the user's own folder, and told.
    RunReport refuse(const PlanRefusal& refusal, const std::string& planFolder);
    CommandEnd command(const std::string& batchFile, const std::string& folder, bool wholeFile);
    EntryResult entry(const Plan& plan, const PlanEntry& entry, std::vector<JournalRecord>& journal);
    CopyCheckInput checkInput(const Plan& plan, const PlanEntry& entry);
    // Makes the copies a check found unfinished older than their sources, so
    // that XCOPY copies them again; how many it could.
    std::size_t copyAgain(const std::vector<CopyCheck::Unfinished>& unfinished);
    void entries(const Plan& plan);
    void wholeFile(const Plan& plan);
    void close();
    void notify(const std::string& what, const std::string& openOnClick);

    std::string path_;
    platform::RunSystem& system_;
    const RunLimits& limits_;
    std::chrono::steady_clock::time_point started_;
    RunReport report_;

    std::string private_;  // the user's own folder for the run's files
    std::string id_;
    std::unique_ptr<platform::OutputFile> logFile_;
    std::optional<CappedLog> log_;
    std::string logShown_;  // the log with the details, for the notice
    std::string trouble_;   // what the notice says, where something failed
};

platform::LogOpening::Result Run::openLog(const Plan& plan)
{
    platform::LogOpening opening =
        system_.OpenLog(plan.logPath, ScheduleLogMarkerBytes().size(),
                        [](std::string_view head) { return ScheduleLogMayBeReplaced(head); });
    switch (opening.result) {
    case platform::LogOpening::Result::Opened:
        logFile_ = std::move(opening.file);
        report_.logWritten = true;
        logShown_ = plan.logPath;
        break;
    case platform::LogOpening::Result::Failed:
        // A full disk, a folder that refuses us: the copy still runs, and
        // the run tells that its log is missing.
        logFile_ = std::make_unique<NoLog>();
        break;
    default: return opening.result;  // not the run's to write
    }
    log_.emplace(*logFile_, limits_.logCapBytes);
    log_->Line(std::string(kScheduleLogMarker) + " " + localTime() + " " + path_);
    return opening.result;
}

RunReport Run::refuse(const PlanRefusal& refusal, const std::string& planFolder)
{
    report_.end = ScheduledRunEnd::Refused;
    report_.result = kScheduledRunNotStarted;
    if (!log_ && !private_.empty()) {
        // Beside the plan nothing is written (the folder is not the user's
        // alone, or the log's name is not ours): the details go to a log of
        // the user's own folder.
        const std::string own =
            inFolder(private_, std::string(WithoutBatchExtension(nameOf(path_))) + "-" + id_ + ".log");
        platform::LogOpening opening =
            system_.OpenLog(own, ScheduleLogMarkerBytes().size(),
                            [](std::string_view head) { return ScheduleLogMayBeReplaced(head); });
        if (opening.result == platform::LogOpening::Result::Opened) {
            logFile_ = std::move(opening.file);
            log_.emplace(*logFile_, limits_.logCapBytes);
            log_->Line(std::string(kScheduleLogMarker) + " " + localTime() + " " + path_);
            logShown_ = own;
        }
    }
    if (log_)
        log_->Closing(ScheduledRunEndLine(ScheduledRunEnd::Refused, localTime(), 0,
                                          PlanRefusalText(refusal, RefusalWords::Run)));
    report_.logComplete = log_ && log_->Whole();
    notify(RefusalNoticeText(refusal), logShown_.empty() ? planFolder : logShown_);
    return report_;
}

CommandEnd Run::command(const std::string& batchFile, const std::string& folder, bool wholeFile)
{
    int error = 0;
    const auto process =
        system_.StartBatchFile(batchFile, folder, {{"COPYCMD", kUnattendedCopyCommand}}, error);
    if (!process)
        return {ScheduledRunEnd::NotStarted, static_cast<std::uint32_t>(error)};

    std::optional<std::chrono::steady_clock::time_point> exited;
    RepeatWatch watch(limits_.repeatBytes,
                      wholeFile ? showsAnXcopy : std::function<bool(std::string_view)>());
    CommandEnd result;
    for (;;) {
        const auto now = system_.Steady();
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
            log_->Output(out.bytes);
            if (watch.Repeating(out.bytes)) {
                result.end = ScheduledRunEnd::Repeating;
                break;
            }
            continue;
        }
        // Quiet: cmd may have ended while something it started holds the pipe.
        if (!exited && process->ExitCode(0))
            exited = system_.Steady();
        if (exited && system_.Steady() - *exited >= limits_.afterExit)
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

CopyCheckInput Run::checkInput(const Plan& plan, const PlanEntry& entry)
{
    const auto variable = [this](std::string_view name) { return system_.EnvironmentValue(name); };
    CopyCheckInput in;
    in.source = ResolveRunPath(entry.source, plan.folder, variable, true);
    in.destination = ResolveRunPath(entry.destination, plan.folder, variable, false);
    in.options = entry.options;
    // The run's own files never count against an entry: its log, written
    // while XCOPY copies a folder that holds the plan, and its own folder.
    for (const std::string& own : {plan.logPath, private_}) {
        if (const std::optional<platform::FileId> id = system_.Id(own)) {
            in.ownIds.push_back(*id);
            in.ownNames.push_back(nameOf(own));
        }
    }
    return in;
}

std::size_t Run::copyAgain(const std::vector<CopyCheck::Unfinished>& unfinished)
{
    std::size_t made = 0;
    for (const CopyCheck::Unfinished& copy : unfinished)
        made += system_.SetLastWrite(copy.copy, copy.sourceModified - kMadeOlder) ? 1 : 0;
    return made;
}

EntryResult Run::entry(const Plan& plan, const PlanEntry& step, std::vector<JournalRecord>& journal)
{
    EntryResult result;
    result.line = step.line;
    result.summaryLine = step.summary;
    CopyCheckInput in = checkInput(plan, step);

    // An earlier run cut short in this entry left copies unfinished: made
    // to be copied again before XCOPY passes over them.
    const auto earlier = std::find_if(journal.begin(), journal.end(),
                                      [&](const JournalRecord& r) { return r.line == step.bytes; });
    if (earlier != journal.end()) {
        CopyCheckInput before = in;
        before.writtenSince = earlier->since;
        before.writtenUntil = system_.FileTimeNow();
        before.cut = true;
        const CopyCheck cut = CheckCopy(before, system_);
        if (!cut.unfinished.empty() && copyAgain(cut.unfinished) > 0)
            log_->Closing(
                UnfinishedCopiesLine(step.line, cut.unfinished.size(), cut.unfinished.front().shown));
        journal.erase(earlier);
    }
    const std::int64_t since = system_.FileTimeNow();
    journal.push_back({step.bytes, since});
    const std::string journalPath = inFolder(private_, id_ + ".journal");
    WriteJournal(journalPath, journal, system_);

    // The entry's line in a batch file of its own, written where only the
    // user may write and held as written while cmd reads it.
    CommandEnd end;
    const std::string file = inFolder(private_, id_ + "-" + std::to_string(step.line) + ".bat");
    const std::string bytes = step.bytes + "\r\n";
    int error = 0;
    if (!system_.WriteNewFile(file, bytes, error) && system_.RemoveFile(file))
        system_.WriteNewFile(file, bytes, error);  // one a run ended from outside left behind
    {
        const platform::HeldRead held = system_.ReadAndHold(file, bytes.size());
        if (held.status != platform::ReadResult::Status::Ok || held.bytes != bytes)
            end = {ScheduledRunEnd::NotStarted, static_cast<std::uint32_t>(error ? error : held.error)};
        else
            end = command(file, plan.folder, false);
    }
    system_.RemoveFile(file);

    switch (end.end) {
    case ScheduledRunEnd::Repeating:
        result.result = kScheduledRunStopped;
        result.failure = EntryFailureText(EntryFailure::Stopped, 0);
        break;
    case ScheduledRunEnd::TimeLimit:
        result.result = kScheduledRunStopped;
        result.failure = EntryFailureText(EntryFailure::TimeLimit, 0);
        break;
    case ScheduledRunEnd::NotStarted:
        result.result = kScheduledRunNotStarted;
        result.failure = EntryFailureText(EntryFailure::NotStarted, end.code);
        break;
    default: result.result = end.code; break;
    }

    // What it left, judged by the files themselves; copies it left
    // unfinished are made to be copied again at once.
    in.writtenSince = since;
    in.writtenUntil = system_.FileTimeNow();
    in.cut = end.end != ScheduledRunEnd::Exited;
    const CopyCheck check = CheckCopy(in, system_);
    copyAgain(check.unfinished);
    result.judgedByFiles = check.outcome != CopyCheck::Outcome::NotJudged;
    if (end.end == ScheduledRunEnd::Exited) {
        if (check.outcome == CopyCheck::Outcome::SourceMissing) {
            result.failure = EntryFailureText(EntryFailure::SourceMissing, end.code);
            if (end.code < 2)
                result.result = kScheduledRunFilesLeft;
        } else if (end.code >= 2) {
            result.failure = EntryFailureText(EntryFailure::ExitCode, end.code);
        } else if (check.outcome == CopyCheck::Outcome::FilesLeft) {
            result.failure = FilesLeftText(check.left, check.example, check.unfinished.size(), check.foreign,
                                           check.foreignExample, end.code);
            result.result = kScheduledRunFilesLeft;
        }
    } else if (check.outcome == CopyCheck::Outcome::FilesLeft && !check.unfinished.empty()) {
        result.failure += "。" + FilesLeftText(check.left, check.example, check.unfinished.size(),
                                               check.foreign, check.foreignExample, end.code);
    }

    // Seen to its end: nothing of it is left for the next run to mend.
    journal.erase(std::remove_if(journal.begin(), journal.end(),
                                 [&](const JournalRecord& r) { return r.line == step.bytes; }),
                  journal.end());
    WriteJournal(journalPath, journal, system_);
    return result;
}

void Run::wholeFile(const Plan& plan)
{
    const CommandEnd end = command(plan.path, plan.folder, true);
    report_.end = end.end;
    switch (end.end) {
    case ScheduledRunEnd::Exited:
        report_.result = end.code;
        if (end.code >= 2)
            trouble_ = EntryFailureText(EntryFailure::ExitCode, end.code);
        break;
    case ScheduledRunEnd::NotStarted:
        report_.result = kScheduledRunNotStarted;
        trouble_ = EntryFailureText(EntryFailure::NotStarted, end.code);
        break;
    case ScheduledRunEnd::TimeLimit:
        report_.result = kScheduledRunStopped;
        trouble_ = EntryFailureText(EntryFailure::TimeLimit, 0);
        break;
    default:
        report_.result = kScheduledRunStopped;
        trouble_ = EntryFailureText(EntryFailure::Stopped, 0);
        break;
    }
    log_->Closing(ScheduledRunWholeFileLine());
    // Where cmd did not start, the end line gives the system's error.
    log_->Closing(ScheduledRunEndLine(report_.end, localTime(),
                                      end.end == ScheduledRunEnd::NotStarted ? end.code : report_.result));
}

void Run::notify(const std::string& what, const std::string& openOnClick)
{
    platform::RunNotice notice;
    notice.title = ScheduledRunNoticeTitle();
    notice.text = ScheduledRunNoticeText(nameOf(path_), what);
    notice.openOnClick = openOnClick;
    system_.Notify(notice);
    report_.notified = true;
}

// The user's own folder for the run's files, or why there is none: made
// where missing, and, where a task may start the run, one that nobody else
// may change, up to the root of its drive.
std::optional<std::string> Run::ownFolder()
{
    int error = 0;
    const std::optional<std::string> own = system_.PrivateFolder(error);
    if (!own)
        return std::nullopt;
    if (!system_.HasTaskScheduler())
        return own;
    if (system_.WriteAccessOf(*own).kind != platform::WriteAccess::Safe)
        return std::nullopt;
    for (const std::string& folder : system_.FoldersAbove(*own))
        if (system_.WriteAccessAbove(folder).kind != platform::WriteAccess::Safe)
            return std::nullopt;
    return own;
}

RunReport Run::Go()
{
    id_ = planId(path_);
    const std::string planFolder = TaskWorkingFolder(path_);

    const std::optional<std::string> own = ownFolder();
    if (!own) {
        report_.end = ScheduledRunEnd::Refused;
        notify(NoPrivateFolderNoticeText(), planFolder);
        return report_;
    }
    private_ = *own;
    bool heldByAnother = false;
    const std::unique_ptr<platform::HeldFile> lock =
        system_.Lock(inFolder(private_, id_ + ".lock"), heldByAnother);
    if (heldByAnother) {
        // The other run writes the log: nothing of it is touched.
        report_.end = ScheduledRunEnd::Refused;
        notify(AlreadyRunningText(), planFolder);
        return report_;
    }

    // The plan is read once and held as read until the run ends: what is
    // checked is what runs.
    const PlanReading reading = ReadPlanFile(path_, system_);
    const Plan plan = reading.plan ? *reading.plan : ReadPlan(path_, {});
    // Who may change what runs comes first: a run refused for it writes
    // nothing beside the plan.
    if (reading.refusal && reading.refusal->reason == PlanRefusal::Reason::FolderGone)
        return refuse(*reading.refusal, planFolder);
    if (const std::optional<PlanRefusal> refusal = WriteAccessRefusal(plan, system_))
        return refuse(*refusal, planFolder);

    switch (openLog(plan)) {
    case platform::LogOpening::Result::Link:
        return refuse(PlanRefusal{PlanRefusal::Reason::LogIsLink, path_, plan.logPath, 0, {}}, planFolder);
    case platform::LogOpening::Result::NotReplaceable:
        return refuse(PlanRefusal{PlanRefusal::Reason::LogNotOurs, path_, plan.logPath, 0, {}}, planFolder);
    default: break;
    }

    std::optional<PlanRefusal> refusal = reading.refusal;
    if (!refusal)
        refusal = PathRefusal(plan, system_);
    if (!refusal)
        refusal = ContentRefusal(plan);
    if (refusal)
        return refuse(*refusal, planFolder);

    if (plan.entryByEntry)
        entries(plan);
    else
        wholeFile(plan);
    close();
    return report_;
}

void Run::entries(const Plan& plan)
{
    report_.entryByEntry = true;
    report_.result = 0;
    std::vector<JournalRecord> journal = ReadJournal(inFolder(private_, id_ + ".journal"), system_);
    bool stopped = false;
    for (const PlanEntry& step : plan.entries) {
        if (stopped || pastTimeLimit()) {
            // The time limit is the whole run's: nothing more starts.
            stopped = true;
            EntryResult skipped;
            skipped.line = step.line;
            skipped.summaryLine = step.summary;
            skipped.result = kScheduledRunStopped;
            skipped.failure = EntryFailureText(EntryFailure::NotRun, 0);
            report_.entries.push_back(skipped);
            continue;
        }
        report_.entries.push_back(entry(plan, step, journal));
        if (!report_.entries.back().judgedByFiles)
            log_->Closing(EntryNotJudgedLine(step.line));
    }
    report_.end = stopped ? ScheduledRunEnd::TimeLimit : ScheduledRunEnd::Exited;
    for (const EntryResult& done : report_.entries) {
        if (!done.failure.empty())
            ++report_.failed;
        report_.result = std::max(report_.result, done.result);
    }
    // The failed entries' lines, as many as the log has room for.
    for (const EntryResult& done : report_.entries) {
        if (done.failure.empty())
            continue;
        const std::string line = ScheduledRunEntryLine(done.line, done.summaryLine, done.failure);
        // The totals and the last line always fit after the list.
        if (log_->Room() < line.size() * 2 + 2048)
            break;
        log_->Closing(line);
    }
    log_->Closing(ScheduledRunTotalsLine(report_.entries.size(), report_.failed));
    log_->Closing(ScheduledRunEndLine(report_.end, localTime(), report_.result));
    if (report_.failed > 0) {
        const auto first = std::find_if(report_.entries.begin(), report_.entries.end(),
                                        [](const EntryResult& e) { return !e.failure.empty(); });
        trouble_ = EntriesFailedNoticeText(report_.entries.size(), report_.failed, first->line);
    }
}

void Run::close()
{
    report_.logComplete = log_->Whole();
    if (!report_.logComplete) {
        report_.result = std::max(report_.result, kScheduledRunLogIncomplete);
        if (trouble_.empty())
            trouble_ = ScheduledRunLogIncompleteText();
    }
    if (!trouble_.empty())
        notify(trouble_, logShown_.empty() ? TaskWorkingFolder(path_) : logShown_);
}

}  // namespace

RunLimits RunLimits::Scheduled()
{
    RunLimits limits;
    limits.logCapBytes = kScheduleLogCapBytes;
    limits.timeLimit = std::chrono::seconds(kRunTimeLimitSeconds);
    return limits;
}

RunReport RunScheduledPlan(const std::string& scriptPath, platform::RunSystem& system,
                           const RunLimits& limits)
{
    return Run(scriptPath, system, limits).Go();
}

std::optional<int> ScheduledRunFromCommandLine(int argc, char** argv)
{
    if (argc < 2 || std::string_view(argv[1]) != kScheduledRunSwitch)
        return std::nullopt;
    const std::vector<std::string> arguments = platform::CommandLineArguments(argc, argv);
    platform::SystemRunSystem system;
    // Where there is no task scheduler of the system's, nothing starts the
    // program this way, and there is no cmd to run a batch file with.
    if (arguments.size() != 3 || !system.HasTaskScheduler())
        return static_cast<int>(kScheduledRunNotStarted);
    return static_cast<int>(RunScheduledPlan(arguments[2], system).result);
}

}  // namespace horumina
