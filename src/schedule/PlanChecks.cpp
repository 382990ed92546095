#include "schedule/PlanChecks.h"

#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Program.h"
#include "platform/TaskScheduler.h"
#include "platform/WriteAccess.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduleTexts.h"
#include "schedule/TaskXml.h"
#include "script/AmbiguousPath.h"
#include "script/SavedScript.h"
#include "script/SavedScriptFile.h"
#include "script/XcopyLine.h"

#include <algorithm>
#include <cctype>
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

void refuseAskingEntries(const std::string& scriptPath, std::string_view bytes)
{
    const ScriptTextReading reading = ReadScriptText(bytes);
    // A file that the window would not open is still read line by line for
    // hand-written XCOPY lines; its text is then shown as it stands.
    const std::vector<std::string_view> lines = cmdLines(reading.refusal ? bytes : reading.scriptText);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const std::optional<ComposedLine> composed = ReadComposedLine(lines[i])) {
            if (composed->options.CheckBox6)
                throw ESchedulePlanError(ESchedulePlanError::Reason::AsksEveryRun, scriptPath,
                                         SummaryLineOf(*composed), i + 1);
        } else if (handWrittenXcopyAsks(lines[i])) {
            throw ESchedulePlanError(ESchedulePlanError::Reason::AsksEveryRun, scriptPath, lines[i], i + 1);
        }
    }
}

}  // namespace

void RefuseTemporaryProgram(const std::string& programPath)
{
    if (platform::IsInTemporaryFolder(programPath))
        throw ETemporaryProgramError(programPath);
}

namespace {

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

}  // namespace

std::optional<std::string> VariableInPath(std::string_view path)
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
        if (!name.empty() && (platform::IsEnvironmentVariable(name) || isCmdOwnVariable(name)))
            return std::string(stretch);
        open = close;
    }
    return std::nullopt;
}

void CheckPlanSavedAsShown(const std::string& scriptPath, std::string_view windowScriptUtf8)
{
    using Reason = EScheduleNotSavedError::Reason;
    if (!platform::PathExists(scriptPath))
        throw EScheduleNotSavedError(Reason::NoFile, scriptPath);
    if (OpenScriptFile(scriptPath).scriptText != windowScriptUtf8)
        throw EScheduleNotSavedError(Reason::Unsaved, scriptPath);
}

void CheckSchedulablePlan(const std::string& scriptPath)
{
    using Reason = ESchedulePlanError::Reason;
    RefuseAmbiguousPath(scriptPath);
    // Before reading: a folder past the limit may not even be read on Windows.
    if (const std::string folder = TaskWorkingFolder(scriptPath); Utf16Length(folder) > kTaskPathLimit)
        throw ESchedulePlanError(Reason::FolderTooLong, scriptPath, folder, kTaskPathLimit);
    const platform::ReadResult script = platform::ReadFileUpTo(scriptPath, kMaxScriptFileBytes);
    if (!IsBatchFileName(scriptPath) || script.status != platform::ReadResult::Status::Ok)
        throw ESchedulePlanError(Reason::Missing, scriptPath, scriptPath);
    if (const std::optional<std::string> name = VariableInPath(scriptPath))
        throw ESchedulePlanError(Reason::VariableInPath, scriptPath, *name);
    refuseAskingEntries(scriptPath, script.bytes);

    if (!ScheduleLogMayBeReplaced(scriptPath))
        throw ESchedulePlanError(Reason::LogNotOurs, scriptPath, ScheduleLogPath(scriptPath));
    RefuseChangeableByOthers(scriptPath);
}

void RefuseChangeableByOthers(const std::string& scriptPath)
{
    using Reason = ESchedulePlanError::Reason;
    if (!platform::HasTaskScheduler())
        return;
    // The plan first: the file a user most often keeps in a shared place.
    std::vector<std::string> paths = {scriptPath, TaskWorkingFolder(scriptPath)};
    for (std::string& file : platform::ProgramFilesToCheck())
        paths.push_back(std::move(file));
    const platform::WriteAccessFinding found = platform::FirstWriteAccessRefusal(paths);
    switch (found.kind) {
    case platform::WriteAccess::Safe: return;
    case platform::WriteAccess::OthersMayWrite:
        throw ESchedulePlanError(Reason::OthersMayChange, found.path, found.who);
    case platform::WriteAccess::NoPermissions:
        throw ESchedulePlanError(Reason::NoPermissions, found.path, {});
    case platform::WriteAccess::CannotBeRead:
        throw ESchedulePlanError(Reason::AccessUnread, found.path,
                                 found.message + " コード " + std::to_string(found.code));
    case platform::WriteAccess::NotUnderstood: break;
    }
    throw ESchedulePlanError(Reason::AccessUnknown, found.path, {});
}

}  // namespace horumina
