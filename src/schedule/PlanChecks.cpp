#include "schedule/PlanChecks.h"

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Program.h"
#include "platform/RunSystem.h"
#include "platform/Text.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduleTexts.h"
#include "schedule/TaskXml.h"
#include "script/BatchCommands.h"
#include "script/SavedScript.h"
#include "script/SavedScriptFile.h"
#include "script/XcopyLine.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

namespace horumina {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The lines of a batch file as cmd splits them: at each LF, a CR before it
// dropped. (The window's own script text is split at CR LF only, by
// SavedScript; a file to be run is read as cmd will read it.)
std::vector<std::string_view> cmdLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A line read as cmd reads it, enough to find every command that it starts:
// its words, with quotes kept and carets taken away, and its operators.
struct CmdToken {
    enum class Kind { Word, Separator, Open, Close, Redirect } kind;
    std::string text;       // a word as cmd takes it ("^" gone, quotes kept)
    std::string_view rest;  // the line after the token
};

std::vector<CmdToken> cmdTokens(std::string_view line)
{
    std::vector<CmdToken> tokens;
    // cmd takes ",", ";" and "=" as blanks between words.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; };
    const auto special = [](char c) { return std::string_view("&|()<>").find(c) != std::string_view::npos; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    const auto add = [&](CmdToken::Kind kind, std::string text) {
        tokens.push_back({kind, std::move(text), line.substr(i)});
    };
    while (i < line.size()) {
        const char c = line[i];
        if (blank(c) || c == '@') {
            ++i;
        } else if (c == '&' || c == '|') {
            i += i + 1 < line.size() && line[i + 1] == c ? 2 : 1;
            add(CmdToken::Kind::Separator, std::string(1, c));
        } else if (c == '(' || c == ')') {
            ++i;
            add(c == '(' ? CmdToken::Kind::Open : CmdToken::Kind::Close, std::string(1, c));
        } else if (c == '<' || c == '>' ||
                   (digit(c) && i + 1 < line.size() && (line[i + 1] == '>' || line[i + 1] == '<'))) {
            // A redirection ("2>&1", ">>log.txt"), which may stand before
            // the command as well as after it.
            if (digit(c))
                ++i;
            i += i + 1 < line.size() && line[i] == '>' && line[i + 1] == '>' ? 2 : 1;
            if (i + 1 < line.size() && line[i] == '&' && digit(line[i + 1])) {
                i += 2;
            } else {
                while (i < line.size() && blank(line[i]))
                    ++i;
                for (bool quoted = false;
                     i < line.size() && (quoted || (!blank(line[i]) && !special(line[i]))); ++i)
                    if (line[i] == '"')
                        quoted = !quoted;
            }
            add(CmdToken::Kind::Redirect, {});
        } else {
            std::string text;
            bool quoted = false;
            for (; i < line.size(); ++i) {
                const char w = line[i];
                if (w == '"') {
                    quoted = !quoted;
                } else if (!quoted && w == '^' && i + 1 < line.size()) {
                    text += line[++i];
                    continue;
                } else if (!quoted && (blank(w) || special(w) || (w == '/' && !text.empty()))) {
                    break;  // "xcopy/p": a word ends at a switch too
                }
                text += w;
            }
            add(CmdToken::Kind::Word, std::move(text));
        }
    }
    return tokens;
}

// Whether a word names XCOPY: bare, with ".exe", by a path, in quotes.
bool namesXcopy(std::string_view word)
{
    std::string name;
    for (const char c : word)
        if (c != '"')
            name += c;
    const std::size_t slash = name.find_last_of("\\/:");
    const std::string_view file = std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
    return equalsIgnoringCase(file, "xcopy") || equalsIgnoringCase(file, "xcopy.exe");
}

// Whether an XCOPY's arguments, up to the end of its command, hold /P: any
// "/p" that no letter or digit after it makes part of a longer word.
bool argumentsAsk(std::string_view arguments)
{
    bool quoted = false;
    std::string text;  // carets taken away outside quotes
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const char c = arguments[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '^' && i + 1 < arguments.size()) {
            text += arguments[++i];
            continue;
        } else if (!quoted && (c == '&' || c == '|')) {
            break;
        } else if (quoted) {
            text += ' ';  // "/p" inside quotes is part of a name
            continue;
        }
        text += c;
    }
    for (std::size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at + 1)) {
        if (at + 1 >= text.size() || (text[at + 1] != 'p' && text[at + 1] != 'P'))
            continue;
        const char after = at + 2 < text.size() ? text[at + 2] : ' ';
        if (!std::isalnum(static_cast<unsigned char>(after)))
            return true;
    }
    return false;
}

// Whether a line that is no entry of ours still runs XCOPY with /P: a
// hand-written "xcopy a b /s/p" asks as much as one of ours would, wherever
// cmd starts it: after "&", "&&", "||", "|" or "(", behind IF, CALL or
// FOR … DO, by its full path or in quotes.
bool handWrittenXcopyAsks(std::string_view line)
{
    const std::vector<CmdToken> tokens = cmdTokens(line);
    bool commandStarts = true;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const CmdToken& token = tokens[i];
        if (token.kind == CmdToken::Kind::Separator || token.kind == CmdToken::Kind::Open ||
            token.kind == CmdToken::Kind::Close) {
            commandStarts = true;  // after ")" comes ELSE, an operator or a redirection
            continue;
        }
        if (token.kind != CmdToken::Kind::Word || !commandStarts)
            continue;  // a redirection before a command leaves it to come
        const std::string& word = token.text;
        if (equalsIgnoringCase(word, "rem") || word.starts_with("::") || word.starts_with(':'))
            return false;  // the rest of the line is a remark or a label
        if (namesXcopy(word)) {
            if (argumentsAsk(token.rest))
                return true;
            commandStarts = false;
        } else if (equalsIgnoringCase(word, "call") || equalsIgnoringCase(word, "else")) {
            // The next word is a command.
        } else if (equalsIgnoringCase(word, "if")) {
            // IF [/I] [NOT] condition command: the command after the
            // condition's words.
            std::size_t next = i + 1;
            const auto wordAt = [&](std::size_t n) -> std::string_view {
                // Both sides a view: a "" here would make the word a temporary string.
                return n < tokens.size() && tokens[n].kind == CmdToken::Kind::Word
                           ? std::string_view(tokens[n].text)
                           : std::string_view();
            };
            if (equalsIgnoringCase(wordAt(next), "/i"))
                ++next;
            if (equalsIgnoringCase(wordAt(next), "not"))
                ++next;
            const std::string_view test = wordAt(next);
            if (equalsIgnoringCase(test, "exist") || equalsIgnoringCase(test, "defined") ||
                equalsIgnoringCase(test, "errorlevel") || equalsIgnoringCase(test, "cmdextversion")) {
                next += 2;
            } else {
                next += 1;  // the left side ("==" is blanks to the words)
                static constexpr const char* kComparisons[] = {"equ", "neq", "lss", "leq", "gtr", "geq"};
                for (const char* comparison : kComparisons)
                    if (equalsIgnoringCase(wordAt(next), comparison)) {
                        ++next;
                        break;
                    }
                next += 1;  // the right side
            }
            i = next - 1;
        } else if (equalsIgnoringCase(word, "for")) {
            // FOR … DO command: the set in parentheses starts nothing.
            std::size_t next = i + 1;
            while (next < tokens.size() && !(tokens[next].kind == CmdToken::Kind::Word &&
                                             equalsIgnoringCase(tokens[next].text, "do")))
                ++next;
            i = next;
        } else {
            commandStarts = false;
        }
    }
    return false;
}

// The first entry or hand-written line that asks on every run.
std::optional<PlanRefusal> askingRefusal(const Plan& plan)
{
    using Reason = PlanRefusal::Reason;
    for (const PlanEntry& entry : plan.entries)
        if (entry.options.CheckBox6)
            return PlanRefusal{Reason::AsksEveryRun, plan.path, entry.summary, entry.line, {}};
    const ScriptTextReading reading = ReadScriptText(plan.bytes);
    // A file that the window would not open is still read line by line for
    // hand-written XCOPY lines; its text is then shown as it stands.
    const std::vector<std::string_view> lines = cmdLines(reading.refusal ? plan.bytes : reading.scriptText);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!ReadComposedLine(lines[i]) && handWrittenXcopyAsks(lines[i]))
            return PlanRefusal{Reason::AsksEveryRun, plan.path, std::string(lines[i]), i + 1, {}};
    }
    return std::nullopt;
}

// The names that cmd itself gives a value to in a command line, though no
// environment holds them: a path holding one runs another file.
bool isCmdOwnVariable(std::string_view name)
{
    static constexpr const char* kNames[] = {
        "CD",         "DATE",          "TIME",       "RANDOM",
        "ERRORLEVEL", "CMDEXTVERSION", "CMDCMDLINE", "HIGHESTNUMANODENUMBER",
        "__CD__",     "__APPDIR__"};
    if (name.starts_with('='))
        return true;  // "%=C:%", "%=ExitCode%": the hidden ones
    for (const char* known : kNames)
        if (equalsIgnoringCase(name, known))
            return true;
    return false;
}

std::optional<std::string> variableIn(std::string_view path, const std::function<bool(std::string_view)>& isVariable)
{
    // Every stretch between two "%" is tried, not only the pairs read from
    // the left: after a "%" that starts no variable, the next one may.
    for (std::size_t open = path.find('%'); open != std::string_view::npos;) {
        const std::size_t close = path.find('%', open + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view stretch = path.substr(open + 1, close - open - 1);
        // "%NAME:~1,2%" and "%NAME:a=b%" are cmd's parts of NAME's value.
        const std::string_view name = stretch.substr(0, stretch.find(':', stretch.starts_with('=') ? 1 : 0));
        if (!name.empty() && (isVariable(name) || isCmdOwnVariable(name)))
            return std::string(stretch);
        open = close;
    }
    return std::nullopt;
}

// The first of `paths` that someone else may change, as a refusal. Folders
// above what runs count only for who may take away or rename what they hold.
std::optional<PlanRefusal> firstChangeable(const std::vector<std::string>& paths,
                                           const std::vector<std::string>& above, platform::RunSystem& system)
{
    using Reason = PlanRefusal::Reason;
    for (std::size_t i = 0; i < paths.size() + above.size(); ++i) {
        const bool isAbove = i >= paths.size();
        const std::string& path = isAbove ? above[i - paths.size()] : paths[i];
        const platform::WriteAccessFinding found =
            isAbove ? system.WriteAccessAbove(path) : system.WriteAccessOf(path);
        switch (found.kind) {
        case platform::WriteAccess::Safe: continue;
        case platform::WriteAccess::OthersMayWrite:
            return PlanRefusal{Reason::OthersMayChange, found.path, found.who, 0, {}};
        case platform::WriteAccess::NoPermissions: return PlanRefusal{Reason::NoPermissions, found.path, {}, 0, {}};
        case platform::WriteAccess::CannotBeRead:
            return PlanRefusal{Reason::AccessUnread, found.path,
                               found.message + " コード " + std::to_string(found.code), 0, {}};
        case platform::WriteAccess::NotUnderstood: break;
        }
        return PlanRefusal{Reason::AccessUnknown, found.path, {}, 0, {}};
    }
    return std::nullopt;
}

}  // namespace

void RefuseTemporaryProgram(const std::string& programPath)
{
    if (platform::IsInTemporaryFolder(programPath))
        throw ETemporaryProgramError(programPath);
}

std::optional<std::string> VariableInPath(std::string_view path)
{
    return variableIn(path, [](std::string_view name) { return platform::IsEnvironmentVariable(name); });
}

void CheckPlanSavedAsShown(const std::string& scriptPath, std::string_view windowScriptUtf8)
{
    using Reason = EScheduleNotSavedError::Reason;
    if (!platform::PathExists(scriptPath))
        throw EScheduleNotSavedError(Reason::NoFile, scriptPath);
    if (OpenScriptFile(scriptPath).scriptText != windowScriptUtf8)
        throw EScheduleNotSavedError(Reason::Unsaved, scriptPath);
}

PlanReading ReadPlanFile(const std::string& path, platform::RunSystem& system)
{
    using Reason = PlanRefusal::Reason;
    PlanReading reading;
    platform::HeldRead held = system.ReadAndHold(path, kMaxScriptFileBytes);
    if (!IsBatchFileName(path) || held.status != platform::ReadResult::Status::Ok) {
        const std::string folder = TaskWorkingFolder(path);
        const std::optional<platform::FileFacts> there = system.Facts(folder);
        reading.refusal = there && there->folder ? PlanRefusal{Reason::Missing, path, {}, 0, {}}
                                                 : PlanRefusal{Reason::FolderGone, path, folder, 0, {}};
        return reading;
    }
    reading.plan = ReadPlan(path, std::move(held.bytes));
    return reading;
}

std::optional<PlanRefusal> PathRefusal(const Plan& plan, platform::RunSystem& system)
{
    using Reason = PlanRefusal::Reason;
    if (const std::vector<std::string> readings = platform::ConflictingReadings(plan.path); readings.size() == 2)
        return PlanRefusal{Reason::AmbiguousPath, plan.path, readings[0], 0, readings[1]};
    if (Utf16Length(plan.folder) > kWorkingFolderLimit)
        return PlanRefusal{Reason::FolderTooLong, plan.path, plan.folder, kWorkingFolderLimit, {}};
    if (const std::optional<std::string> name = variableIn(
            plan.path, [&](std::string_view n) { return system.EnvironmentValue(n).has_value(); }))
        return PlanRefusal{Reason::VariableInPath, plan.path, *name, 0, {}};
    return std::nullopt;
}

std::optional<PlanRefusal> ContentRefusal(const Plan& plan)
{
    using Reason = PlanRefusal::Reason;
    if (plan.Empty())
        return PlanRefusal{Reason::Empty, plan.path, {}, 0, {}};
    if (std::optional<PlanRefusal> asks = askingRefusal(plan))
        return asks;
    if (const std::optional<WaitingCommand> waits = FirstWaitingXcopy(plan.bytes)) {
        const std::vector<std::string_view> lines = CmdLines(plan.bytes);
        const std::string line = waits->line <= lines.size() ? std::string(lines[waits->line - 1]) : std::string();
        const platform::Cp932Decoded text = platform::DecodeCp932(line);
        return PlanRefusal{waits->waitSwitch == 'W' ? Reason::WaitsForKey : Reason::AsksEveryRun, plan.path,
                           text.ok ? text.utf8 : line, waits->line, {}};
    }
    return std::nullopt;
}

std::optional<PlanRefusal> LogRefusal(const Plan& plan, platform::RunSystem& system)
{
    using Reason = PlanRefusal::Reason;
    const std::optional<platform::FileFacts> there = system.Facts(plan.logPath);
    if (!there)
        return std::nullopt;
    if (there->link)
        return PlanRefusal{Reason::LogIsLink, plan.path, plan.logPath, 0, {}};
    // A log of ours never grows past its cap.
    const platform::HeldRead log = system.ReadAndHold(plan.logPath, kScheduleLogCapBytes);
    if (log.status != platform::ReadResult::Status::Ok || !ScheduleLogMayBeReplaced(log.bytes))
        return PlanRefusal{Reason::LogNotOurs, plan.path, plan.logPath, 0, {}};
    return std::nullopt;
}

std::optional<PlanRefusal> WriteAccessRefusal(const Plan& plan, platform::RunSystem& system)
{
    if (!system.HasTaskScheduler())
        return std::nullopt;
    // The plan first: the file a user most often keeps in a shared place.
    std::vector<std::string> paths = {plan.path, plan.folder};
    std::vector<std::string> above;
    const auto addAbove = [&](const std::string& path) {
        for (std::string& folder : system.FoldersAbove(path))
            if (std::find(above.begin(), above.end(), folder) == above.end())
                above.push_back(std::move(folder));
    };
    addAbove(plan.folder);
    std::vector<std::string> program = system.ProgramFiles();
    if (program.size() >= 2)
        addAbove(program[1]);  // the program's folder
    for (std::string& file : program)
        paths.push_back(std::move(file));
    // A folder that is itself checked whole is not checked again as one above.
    std::erase_if(above, [&](const std::string& folder) {
        return std::find(paths.begin(), paths.end(), folder) != paths.end();
    });
    return firstChangeable(paths, above, system);
}

void CheckSchedulablePlan(const std::string& scriptPath)
{
    platform::SystemRunSystem system;
    PlanReading reading = ReadPlanFile(scriptPath, system);
    if (reading.refusal && reading.refusal->reason == PlanRefusal::Reason::FolderGone)
        reading.refusal->reason = PlanRefusal::Reason::Missing;  // 予約's words: save it first
    if (reading.refusal) {
        // Before reading: a folder past the limit may not even be read on Windows.
        Plan unread = ReadPlan(scriptPath, {});
        if (std::optional<PlanRefusal> path = PathRefusal(unread, system))
            throw ESchedulePlanError(*path);
        throw ESchedulePlanError(*reading.refusal);
    }
    const Plan& plan = *reading.plan;
    for (const std::optional<PlanRefusal>& refusal :
         {PathRefusal(plan, system), ContentRefusal(plan), LogRefusal(plan, system)})
        if (refusal)
            throw ESchedulePlanError(*refusal);
    if (std::optional<PlanRefusal> refusal = WriteAccessRefusal(plan, system))
        throw ESchedulePlanError(*refusal);
}

std::optional<Plan> ReadSavedPlan(const std::string& scriptPath)
{
    platform::SystemRunSystem system;
    return ReadPlanFile(scriptPath, system).plan;
}

}  // namespace horumina
