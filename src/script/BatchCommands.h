#pragma once
// A batch file as cmd reads it, enough to tell what its lines start: which
// lines change nothing when the file runs unattended, and which command
// waits for someone at the keyboard. Only what a line says: no variable is
// looked up and no file is asked for, so where cmd could read a line in two
// ways, each answer takes the reading that is safe for a run nobody watches.
// Texts are UTF-8 (or any encoding whose multibyte characters hold no ASCII
// byte: a Shift-JIS trail byte may read as "|" or "^" here).

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace horumina {

// The lines of a batch file as cmd splits them: at each LF, a CR before it
// dropped. (The window's own script text is split at CR LF only, by
// SavedScript; a file to be run is read as cmd will read it.)
std::vector<std::string_view> CmdLines(std::string_view text);

// Whether a line of a batch file changes nothing when it runs unattended
// (standard input the null device, nobody watching): blank; REM, "::" or a
// label; ECHO with any text, ECHO. alone; TITLE with any text; CLS; PAUSE;
// each of these optionally behind "@" and blanks. Any line that cmd could
// read as more is none: one with an operator, a redirection, a "^", a "%"
// that cmd expands (a "%%" is one "%"), a block, another command word, a
// NUL, a CR or a Ctrl-Z.
bool ChangesNothing(std::string_view line);

// A command that waits for someone on every run: XCOPY with /P (asks before
// each file) or /W (waits for a key before copying).
struct WaitingCommand {
    std::size_t line = 0;   // from 1: the line where the command's logical line starts
    char waitSwitch = 'P';  // 'P' or 'W'
};

// The first XCOPY in a batch text that waits, wherever cmd starts it: after
// an operator or "(", behind IF, CALL, FOR … DO, ELSE or a redirection, by
// its path, in quotes, with ".exe"; inside "cmd /c …" or "cmd /k …", behind
// START, in the command of FOR /F's set; on a line continued by "^". Its
// switches are what its own command holds: up to an operator or the block's
// ")", redirections and quoted text left out. REM, "::" and labels start
// nothing.
std::optional<WaitingCommand> FirstWaitingXcopy(std::string_view text);

}  // namespace horumina
