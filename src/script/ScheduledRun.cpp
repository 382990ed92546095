#include "script/ScheduledRun.h"

#include "platform/Platform.h"
#include "platform/Utf8.h"
#include "script/Schedule.h"
#include "script/ScheduleLog.h"
#include "script/TaskXml.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <unordered_set>

namespace horumina {

namespace {

using Clock = std::chrono::steady_clock;

std::string localTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
#ifdef _WIN32
    localtime_s(&t, &now);
#else
    localtime_r(&now, &t);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &t);
    return text;
}

// Our own lines in the code page of XCOPY's: a character that it cannot
// hold (a name from another script) shows as "?".
std::string cp932(std::string_view utf8)
{
    platform::Cp932Result whole = platform::EncodeCp932(utf8);
    if (whole.ok)
        return whole.bytes;
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const platform::Utf8Character c = platform::DecodeUtf8(utf8, at);
        const platform::Cp932Result one = platform::EncodeCp932(utf8.substr(at, c.length));
        out += one.ok && c.valid ? one.bytes : "?";
        at += c.length;
    }
    return out;
}

// The log: output up to its cap, then a note that the rest is left out; the
// last line after it in any case.
class CappedLog {
public:
    // The whole log stays within `cap`: the output gets what the last lines
    // leave of it.
    CappedLog(platform::OutputFile& file, std::size_t cap)
        : file_(file), cap_(cap - std::min(kScheduleLogTailBytes, cap / 2)), stated_(cap)
    {
    }

    void Line(std::string_view utf8) { Raw(cp932(utf8) + "\r\n"); }

    void Output(std::string_view bytes)
    {
        if (written_ >= cap_)
            return;
        const std::string_view part = bytes.substr(0, cap_ - written_);
        Raw(part);
        atLineStart_ = part.empty() ? atLineStart_ : part.back() == '\n';
        if (written_ >= cap_ && part.size() < bytes.size()) {
            if (!atLineStart_)
                Raw("\r\n");
            Line(ScheduledRunCutLine(stated_));
            atLineStart_ = true;
        }
    }

    void LastLine(std::string_view utf8)
    {
        if (!atLineStart_)
            Raw("\r\n");
        Line(utf8);
    }

private:
    void Raw(std::string_view bytes)
    {
        file_.Write(bytes);
        written_ += bytes.size();
    }

    platform::OutputFile& file_;
    std::size_t cap_;
    std::size_t stated_;
    std::size_t written_ = 0;
    bool atLineStart_ = true;
};

// Whether the output has come to repeat itself: progress is a line that has
// not come before. A line with no end (a question asked again without a line
// break) counts in pieces.
class RepeatWatch {
public:
    explicit RepeatWatch(std::size_t limit) : limit_(limit) {}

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
        if (seen_.size() >= kRemembered)
            seen_.clear();
        if (seen_.insert(std::hash<std::string>{}(line_)).second)
            repeated_ = 0;
        else
            repeated_ += line_.size() + 1;
        line_.clear();
    }

    std::size_t limit_;
    std::size_t repeated_ = 0;
    std::string line_;
    std::unordered_set<std::size_t> seen_;
};

}  // namespace

RunLimits RunLimits::Scheduled()
{
    RunLimits limits;
    limits.logCapBytes = kScheduleLogCapBytes;
    limits.timeLimit = std::chrono::seconds(kRunTimeLimitSeconds);
    return limits;
}

RunReport RunScheduledPlan(const std::string& scriptPath, const RunLimits& limits)
{
    RunReport report;
    std::string refusal;
    try {
        CheckSchedulablePlan(scriptPath);
    } catch (const ESchedulePlanError& e) {
        if (e.reason() == ESchedulePlanError::Reason::LogNotOurs)
            return report;
        refusal = e.what();
    } catch (const Exception& e) {
        refusal = e.what();
    }
    const auto file = platform::ReplaceWithOutputFile(ScheduleLogPath(scriptPath));
    if (!file)
        return report;
    report.logWritten = true;
    CappedLog log(*file, limits.logCapBytes);
    log.Line(std::string(kScheduleLogMarker) + " " + localTime() + " " + scriptPath);
    if (!refusal.empty()) {
        report.end = ScheduledRunEnd::Refused;
        log.LastLine(ScheduledRunEndLine(report.end, localTime(), 0, refusal));
        return report;
    }

    platform::WatchedCommand command = platform::BatchFileCommand(scriptPath);
    command.workingFolder = TaskWorkingFolder(scriptPath);
    int error = 0;
    const auto process = platform::StartWatchedProcess(command, error);
    if (!process) {
        log.LastLine(
            ScheduledRunEndLine(ScheduledRunEnd::NotStarted, localTime(), static_cast<std::uint32_t>(error)));
        return report;
    }

    const Clock::time_point started = Clock::now();
    std::optional<Clock::time_point> exited;
    RepeatWatch watch(limits.repeatBytes);
    report.end = ScheduledRunEnd::Exited;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now - started >= limits.timeLimit) {
            report.end = ScheduledRunEnd::TimeLimit;
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(limits.timeLimit - (now - started));
        const platform::WatchedProcess::Output out =
            process->Read(static_cast<int>(std::min<long long>(left.count() + 1, 200)));
        if (out.kind == platform::WatchedProcess::Output::Kind::Closed)
            break;
        if (out.kind == platform::WatchedProcess::Output::Kind::Bytes) {
            report.outputBytes += out.bytes.size();
            log.Output(out.bytes);
            if (watch.Repeating(out.bytes)) {
                report.end = ScheduledRunEnd::Repeating;
                break;
            }
            continue;
        }
        // Quiet: cmd may have ended while something it started holds the pipe.
        if (!exited && process->ExitCode(0))
            exited = Clock::now();
        if (exited && Clock::now() - *exited >= limits.afterExit)
            break;
    }
    process->Kill();
    if (report.end == ScheduledRunEnd::Exited) {
        const std::optional<std::uint32_t> code = process->ExitCode(5000);
        report.result = code.value_or(kScheduledRunStopped);
    } else {
        report.result = kScheduledRunStopped;
    }
    log.LastLine(ScheduledRunEndLine(report.end, localTime(), report.result));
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
    return static_cast<int>(RunScheduledPlan(arguments[2]).result);
}

}  // namespace horumina
