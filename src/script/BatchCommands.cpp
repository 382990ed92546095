#include "script/BatchCommands.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace horumina {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// cmd takes ",", ";" and "=" as blanks between words, as well as the blanks.
bool isDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A line as cmd reads it from the file, before it joins lines ended by "^":
// a Ctrl-Z ends a line as an LF does, and every CR is dropped.
struct CmdLine {
    std::string text;
    std::size_t number = 0;  // the line of CmdLines that holds it, from 1
};

std::vector<CmdLine> cmdLinesRead(std::string_view text)
{
    std::vector<CmdLine> read;
    const std::vector<std::string_view> lines = CmdLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        for (;;) {
            const std::size_t end = line.find('\x1A');
            CmdLine piece{{}, i + 1};
            for (const char c : line.substr(0, end))
                if (c != '\r')
                    piece.text += c;
            read.push_back(std::move(piece));
            if (end == std::string_view::npos)
                break;
            line.remove_prefix(end + 1);
        }
    }
    return read;
}

// A piece of a command as cmd splits it.
struct Token {
    enum class Kind { Word, Operator, Open, Close, Redirect, End } kind = Kind::End;
    std::string text;        // a word as cmd hands it on: carets gone, quotes kept
    bool delimited = false;  // a word that a blank or the line's end ended
};

// The words and operators of one logical line at a time. Whether "(" opens a
// block and ")" closes one depends on where they stand, which the reader
// knows: it says so with each token it asks for.
class Scanner {
public:
    // `joins`: a "^" at a line's end takes the next line in, as in a batch
    // file (a command line handed to another cmd ends where it ends).
    Scanner(const std::vector<CmdLine>& lines, bool joins) : lines_(lines), joins_(joins) {}

    // Starts on the next logical line; false after the last.
    bool nextLine()
    {
        if (next_ >= lines_.size())
            return false;
        number_ = lines_[next_].number;
        text_ = lines_[next_++].text;
        at_ = 0;
        pending_.reset();
        return true;
    }

    std::size_t lineNumber() const { return number_; }

    // Whether the line is a label (or a "::" remark): its first character
    // after blanks is ":".
    bool isLabel() const
    {
        const std::size_t first = std::find_if_not(text_.begin(), text_.end(), isDelimiter) - text_.begin();
        return first < text_.size() && text_[first] == ':';
    }

    // The rest of the line is a remark. A "^" at its end joins no line here:
    // the next line is then read as a line of its own, which never hides a
    // command that cmd would run.
    void skipRest()
    {
        at_ = text_.size();
        pending_.reset();
    }

    // A word to be read again as the next token ("/p" of "xcopy/p").
    void pushBack(std::string word) { pending_ = std::move(word); }

    // `command`: a command may start here, so "(" opens a block and ends a
    // word. `closes`: a ")" closes a block (inside one; elsewhere it is text).
    Token next(bool command, bool closes)
    {
        if (pending_) {
            Token word{Token::Kind::Word, std::move(*pending_), true};
            pending_.reset();
            return word;
        }
        for (;;) {
            while (at_ < text_.size() && isDelimiter(text_[at_]))
                ++at_;
            if (at_ >= text_.size())
                return {};
            const char c = text_[at_];
            if (c == '&' || c == '|') {
                const bool doubled = at_ + 1 < text_.size() && text_[at_ + 1] == c;
                at_ += doubled ? 2 : 1;
                return {Token::Kind::Operator, std::string(doubled ? 2 : 1, c)};
            }
            if (c == '(' && command) {
                ++at_;
                return {Token::Kind::Open, "("};
            }
            if (c == ')' && (command || closes)) {
                ++at_;
                return {Token::Kind::Close, ")"};
            }
            if (c == '<' || c == '>' ||
                (isDigit(c) && at_ + 1 < text_.size() && (text_[at_ + 1] == '<' || text_[at_ + 1] == '>'))) {
                skipRedirection(closes);
                return {Token::Kind::Redirect, {}};
            }
            Token word = readWord(command, closes);
            if (!word.text.empty())
                return word;
            // Only a "^" at the end of the text, which cmd drops: read on.
        }
    }

private:
    // A redirection ("2>&1", ">>log.txt", "<in"), which may stand anywhere
    // in a command, before its name as well as after it; its target is no
    // word of the command.
    void skipRedirection(bool closes)
    {
        if (isDigit(text_[at_]))
            ++at_;
        const char direction = text_[at_++];
        if (direction == '>' && at_ < text_.size() && text_[at_] == '>')
            ++at_;
        if (at_ + 1 < text_.size() && text_[at_] == '&' && isDigit(text_[at_ + 1])) {
            at_ += 2;  // to another handle
            return;
        }
        while (at_ < text_.size() && isDelimiter(text_[at_]))
            ++at_;
        readWord(false, closes);
    }

    Token readWord(bool command, bool closes)
    {
        Token word{Token::Kind::Word, {}, false};
        bool quoted = false;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted) {
                // Everything up to the closing quote is text.
            } else if (c == '^') {
                if (at_ + 1 >= text_.size() && !joinNextLine()) {
                    ++at_;
                    break;
                }
                word.text += text_[at_ + 1];
                at_ += 2;
                continue;
            } else if (isDelimiter(c) || c == '&' || c == '|' || c == '<' || c == '>' ||
                       (c == ')' && (command || closes)) || (c == '(' && command)) {
                break;
            }
            word.text += c;
            ++at_;
        }
        word.delimited = at_ >= text_.size() || isDelimiter(text_[at_]);
        return word;
    }

    // A "^" ends the text: cmd reads the next line on as part of this one,
    // its first character escaped by that "^". An empty line's escaped line
    // break stays a character of the word, and the line after it is read on
    // too.
    bool joinNextLine()
    {
        if (!joins_ || next_ >= lines_.size())
            return false;
        const std::string& line = lines_[next_++].text;
        if (!line.empty()) {
            text_ += line;
            return true;
        }
        text_ += '\n';
        if (next_ < lines_.size())
            text_ += lines_[next_++].text;
        return true;
    }

    const std::vector<CmdLine>& lines_;
    const bool joins_;
    std::size_t next_ = 0;
    std::size_t number_ = 0;
    std::string text_;  // the logical line so far
    std::size_t at_ = 0;
    std::optional<std::string> pending_;
};

std::string withoutQuotes(std::string_view word)
{
    std::string name;
    for (const char c : word)
        if (c != '"')
            name += c;
    return name;
}

// The file name of a command word: what follows its last "\", "/" or ":".
std::string fileNameOf(std::string_view word)
{
    const std::string name = withoutQuotes(word);
    const std::size_t slash = name.find_last_of("\\/:");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Whether a word names XCOPY: bare, with ".exe", by a path, in quotes.
bool namesXcopy(std::string_view word)
{
    const std::string file = fileNameOf(word);
    return equalsIgnoringCase(file, "xcopy") || equalsIgnoringCase(file, "xcopy.exe");
}

// Whether a word names cmd, which reads the rest of its command line as a
// command line again.
bool namesCmd(std::string_view word)
{
    const std::string file = fileNameOf(word);
    return equalsIgnoringCase(file, "cmd") || equalsIgnoringCase(file, "cmd.exe") ||
           equalsIgnoringCase(withoutQuotes(word), "%comspec%");
}

// The switch of XCOPY's arguments that makes it wait: the first "/p" (asks
// before each file) or "/w" (waits for a key) that no letter or digit after
// it makes part of a longer word. Inside quotes it is part of a name.
std::optional<char> waitSwitchOf(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        std::string text;
        bool quoted = false;
        for (const char c : argument) {
            if (c == '"')
                quoted = !quoted;
            text += quoted || c == '"' ? ' ' : c;
        }
        for (std::size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at + 1)) {
            if (at + 1 >= text.size())
                break;
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
            const char after = at + 2 < text.size() ? text[at + 2] : ' ';
            if ((letter == 'P' || letter == 'W') && !std::isalnum(static_cast<unsigned char>(after)))
                return letter;
        }
    }
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& words, std::size_t from)
{
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i)
        text += (i == from ? "" : " ") + words[i];
    return text;
}

// cmd inside cmd goes this deep at most; a deeper command line is not read.
constexpr int kNestingLimit = 16;

// Reads logical lines for the XCOPY that waits. A block opened with "("
// stays open across lines, as in the file.
class Reader {
public:
    Reader(Scanner& scanner, int nesting) : scanner_(scanner), nesting_(nesting) {}

    // The switch that makes an XCOPY of the scanner's current line wait.
    // `batchLine`: a line of the file, where ":" starts a label; handed to
    // another cmd, or inside a block, it starts a command.
    std::optional<char> readLine(bool batchLine)
    {
        if (batchLine && depth_ == 0 && scanner_.isLabel()) {
            scanner_.skipRest();
            return std::nullopt;
        }
        Token token = scanner_.next(true, true);
        for (;;) {
            switch (token.kind) {
            case Token::Kind::End: return std::nullopt;
            case Token::Kind::Word: {
                Token end;
                if (const std::optional<char> wait = readCommand(std::move(token), end))
                    return wait;
                if (end.kind != Token::Kind::Word) {
                    token = std::move(end);
                    continue;
                }
                break;
            }
            case Token::Kind::Open: ++depth_; break;
            case Token::Kind::Close:
                if (depth_ > 0)
                    --depth_;
                break;
            case Token::Kind::Operator:
            case Token::Kind::Redirect: break;  // a redirection before a command leaves it to come
            }
            token = scanner_.next(true, true);
        }
    }

private:
    // The next word of a command, or nothing where the command ends (`end`
    // then holds what ended it).
    std::optional<std::string> argument(Token& end)
    {
        for (;;) {
            Token token = scanner_.next(false, depth_ > 0);
            if (token.kind == Token::Kind::Word)
                return std::move(token.text);
            if (token.kind != Token::Kind::Redirect) {
                end = std::move(token);
                return std::nullopt;
            }
        }
    }

    // One command from its first word. `end` is left a Word where a command
    // follows at once (behind CALL, IF's condition, DO), else it holds the
    // token that ended the command.
    std::optional<char> readCommand(Token first, Token& end)
    {
        end = Token{Token::Kind::Word, {}, true};
        std::string name = std::move(first.text);
        name.erase(0, name.find_first_not_of('@'));  // "@" keeps the command from being echoed
        if (name.empty())
            return std::nullopt;
        if (equalsIgnoringCase(name, "rem") && first.delimited) {
            scanner_.skipRest();
            end = Token{};
            return std::nullopt;
        }
        if (!namesXcopy(name) && !namesCmd(name)) {
            // "xcopy/p", "if/i": a switch may follow the name without a
            // blank; a path such as "C:/Windows/System32/xcopy.exe" is
            // whole.
            bool quoted = false;
            for (std::size_t i = 1; i < name.size(); ++i) {
                if (name[i] == '"')
                    quoted = !quoted;
                if (name[i] == '/' && !quoted) {
                    scanner_.pushBack(name.substr(i));
                    name.resize(i);
                    break;
                }
            }
        }
        if (equalsIgnoringCase(name, "call") || equalsIgnoringCase(name, "else"))
            return std::nullopt;  // the next word is a command
        if (equalsIgnoringCase(name, "if")) {
            readIfCondition(end);
            return std::nullopt;
        }
        if (equalsIgnoringCase(name, "for"))
            return readFor(end);

        std::vector<std::string> arguments;
        while (std::optional<std::string> word = argument(end))
            arguments.push_back(std::move(*word));
        if (namesXcopy(name))
            return waitSwitchOf(arguments);
        if (namesCmd(name))
            return readCmdArguments(arguments);
        if (equalsIgnoringCase(name, "start"))
            return readStartArguments(arguments);
        return std::nullopt;
    }

    // IF [/I] [NOT] condition command: the command after the condition's
    // words.
    void readIfCondition(Token& end)
    {
        std::optional<std::string> word = argument(end);
        if (word && equalsIgnoringCase(*word, "/i"))
            word = argument(end);
        if (word && equalsIgnoringCase(*word, "not"))
            word = argument(end);
        if (!word)
            return;
        if (equalsIgnoringCase(*word, "exist") || equalsIgnoringCase(*word, "defined") ||
            equalsIgnoringCase(*word, "errorlevel") || equalsIgnoringCase(*word, "cmdextversion")) {
            argument(end);
            return;
        }
        // The left side was the word; "==" is blanks to the words.
        const std::optional<std::string> right = argument(end);
        static constexpr const char* kComparisons[] = {"equ", "neq", "lss", "leq", "gtr", "geq"};
        if (right &&
            std::any_of(std::begin(kComparisons), std::end(kComparisons),
                        [&](const char* comparison) { return equalsIgnoringCase(*right, comparison); }))
            argument(end);
    }

    // FOR [switches] %%v IN (set) DO command. The set starts nothing, but a
    // set in single or back quotes may be a command that FOR /F runs through
    // cmd (which of the two, its options say): both are read as one.
    std::optional<char> readFor(Token& end)
    {
        std::string previous;
        for (;;) {
            // Read as where a command starts, so that "in(" opens the set.
            Token token = scanner_.next(true, true);
            if (token.kind == Token::Kind::Open && equalsIgnoringCase(previous, "in"))
                break;
            if (token.kind != Token::Kind::Word && token.kind != Token::Kind::Redirect) {
                end = std::move(token);
                return std::nullopt;
            }
            previous = std::move(token.text);
        }
        std::vector<std::string> set;
        for (;;) {
            Token token = scanner_.next(false, true);
            if (token.kind == Token::Kind::Close)
                break;
            if (token.kind != Token::Kind::Word && token.kind != Token::Kind::Redirect) {
                end = std::move(token);
                return std::nullopt;
            }
            if (token.kind == Token::Kind::Word)
                set.push_back(std::move(token.text));
        }
        const std::string text = joined(set, 0);
        if (!text.empty() && (text.front() == '\'' || text.front() == '`')) {
            const std::size_t close = text.find_last_of(text.front());
            if (const std::optional<char> wait =
                    readCmdString(text.substr(1, close == 0 ? std::string::npos : close - 1)))
                return wait;
        }
        // Where a command starts again, so that "do(" opens a block.
        Token doWord = scanner_.next(true, true);
        if (doWord.kind != Token::Kind::Word) {
            end = std::move(doWord);
            return std::nullopt;
        }
        if (equalsIgnoringCase(doWord.text, "do"))
            return std::nullopt;
        // No DO where it belongs: read on as if a command started here.
        return readCommand(std::move(doWord), end);
    }

    // cmd's own switches, up to /C or /K: the rest of its command line is a
    // command line of its own ("/s/c" holds two switches).
    std::optional<char> readCmdArguments(const std::vector<std::string>& arguments)
    {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string& word = arguments[i];
            if (!word.starts_with('/'))
                continue;
            for (std::size_t at = 0; at != std::string::npos; at = word.find('/', at + 1)) {
                const char letter = at + 1 < word.size() ? word[at + 1] : '\0';
                if (letter == 'c' || letter == 'C' || letter == 'k' || letter == 'K') {
                    std::vector<std::string> rest = {word.substr(at + 2)};
                    rest.insert(rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                arguments.end());
                    if (rest.front().empty())
                        rest.erase(rest.begin());
                    return readCmdString(joined(rest, 0));
                }
            }
        }
        return std::nullopt;
    }

    // START ["title"] [switches] command: the command as a command line of
    // its own (an internal one START hands to another cmd).
    std::optional<char> readStartArguments(const std::vector<std::string>& arguments)
    {
        bool titled = false;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string& word = arguments[i];
            if (word.starts_with('/')) {
                static constexpr const char* kWithValue[] = {"/d", "/node", "/affinity", "/machine"};
                if (std::any_of(std::begin(kWithValue), std::end(kWithValue),
                                [&](const char* option) { return equalsIgnoringCase(word, option); }))
                    ++i;
                continue;
            }
            if (!titled && word.starts_with('"')) {
                titled = true;  // the first quoted word is the window's title
                continue;
            }
            return readCommandLine(joined(arguments, i));
        }
        return std::nullopt;
    }

    // What "cmd /c" runs. Where the string starts with a quote, cmd takes
    // that quote and the last one away; where it holds only two quotes,
    // around blanks and nothing special, cmd keeps them if they enclose the
    // name of a program, which only the disk can tell: then both readings
    // are tried.
    std::optional<char> readCmdString(std::string_view text)
    {
        const std::size_t start = std::find_if_not(text.begin(), text.end(), isDelimiter) - text.begin();
        text.remove_prefix(std::min(start, text.size()));
        if (!text.starts_with('"'))
            return readCommandLine(text);
        std::string stripped(text.substr(1));
        if (const std::size_t last = stripped.rfind('"'); last != std::string::npos)
            stripped.erase(last, 1);
        if (const std::optional<char> wait = readCommandLine(stripped))
            return wait;
        const std::size_t close = text.find('"', 1);
        const std::string_view quoted = text.substr(1, close == std::string_view::npos ? 0 : close - 1);
        const bool kept = std::count(text.begin(), text.end(), '"') == 2 &&
                          quoted.find_first_of("&<>()@^|") == std::string_view::npos &&
                          quoted.find_first_of(" \t") != std::string_view::npos;
        return kept ? readCommandLine(text) : std::nullopt;
    }

    // A command line handed to another cmd: one line, no label in it.
    std::optional<char> readCommandLine(std::string_view text) const
    {
        if (nesting_ >= kNestingLimit)
            return std::nullopt;
        const std::vector<CmdLine> lines = {{std::string(text), 0}};
        Scanner scanner(lines, false);
        scanner.nextLine();
        return Reader(scanner, nesting_ + 1).readLine(false);
    }

    Scanner& scanner_;
    const int nesting_;
    int depth_ = 0;  // blocks open
};

}  // namespace

std::vector<std::string_view> CmdLines(std::string_view text)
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

bool ChangesNothing(std::string_view line)
{
    // Anything that could make a line more than one plain command: a
    // character that ends the line or joins the next one to it (a Ctrl-Z
    // ends a line as an LF does, a CR is dropped, a NUL cuts it), an
    // operator, a redirection, an escape; a "%" that cmd expands before it
    // reads the line at all, in a remark too ("%~" there even ends the
    // batch file). Each is refused wherever it stands, in quotes and in
    // remarks as well: nothing here has to know where cmd reads it as text.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (std::string_view("&|<>^\r\n\x1A", 8).find(c) != std::string_view::npos || c == '\0')
            return false;
        if (c == '%') {
            if (i + 1 >= line.size() || line[i + 1] != '%')
                return false;
            ++i;  // "%%": one "%" of the text
        }
    }
    const auto blanks = [](std::string_view text) {
        return text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
    };
    std::string_view rest = blanks(line);
    if (rest.starts_with('@'))
        rest = blanks(rest.substr(1));
    if (rest.empty() || rest.starts_with(':'))
        return true;  // a blank line, a label or a "::" remark
    // The command word ends at a blank only: "echo.bat", "echo,x" or
    // "(echo" may be read as another command or a block.
    const std::size_t wordEnd = std::min(rest.find_first_of(" \t"), rest.size());
    const std::string_view word = rest.substr(0, wordEnd);
    const bool nothingAfter = blanks(rest.substr(wordEnd)).empty();
    if (equalsIgnoringCase(word, "rem") || equalsIgnoringCase(word, "echo") ||
        equalsIgnoringCase(word, "title"))
        return true;
    // "echo." with text after it is read as the name of a file first.
    return nothingAfter && (equalsIgnoringCase(word, "echo.") || equalsIgnoringCase(word, "cls") ||
                            equalsIgnoringCase(word, "pause"));
}

std::optional<WaitingCommand> FirstWaitingXcopy(std::string_view text)
{
    const std::vector<CmdLine> lines = cmdLinesRead(text);
    Scanner scanner(lines, true);
    Reader reader(scanner, 0);
    while (scanner.nextLine())
        if (const std::optional<char> wait = reader.readLine(true))
            return WaitingCommand{scanner.lineNumber(), *wait};
    return std::nullopt;
}

}  // namespace horumina
