// A batch file as cmd reads it: its lines, the lines that change nothing
// when nobody watches, and the XCOPY that waits for someone at the keyboard.

#include "script/BatchCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace horumina;
using namespace std::literals;

namespace {

// "2 /P": the line and the switch of the first XCOPY that waits; "none".
std::string waiting(std::string_view text)
{
    const std::optional<WaitingCommand> found = FirstWaitingXcopy(text);
    return found ? std::to_string(found->line) + " /" + found->waitSwitch : "none";
}

struct WaitCase {
    std::string_view text;
    const char* waiting;
};

void expectWaiting(const std::vector<WaitCase>& cases)
{
    for (const WaitCase& c : cases)
        EXPECT_EQ(waiting(c.text), c.waiting) << c.text;
}

}  // namespace

TEST(CmdLines, SplitAtEachLfWithTheCrBeforeItDropped)
{
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\r\r\nb", {"a\r", "b"}},  // one CR only: cmd drops the others itself
        {"a\rb", {"a\rb"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CmdLines(c.text), c.lines) << c.text;
}

TEST(ChangesNothing, OnlyLinesThatCanRunNothingElse)
{
    struct Case {
        std::string_view line;
        bool changesNothing;
    };
    const Case cases[] = {
        {"", true},
        {"   ", true},
        {"@echo off", true},
        {"  @ ECHO OFF", true},
        {"ECHO OFF", true},
        {"echo", true},
        {"echo.", true},
        {"echo バックアップを始めます", true},
        {"echo 100%% (毎晩)", true},  // "%%" is one "%"; "(" after the command word is text
        {"REM 毎晩", true},
        {"rem", true},
        {"::", true},
        {":: comment", true},
        {":label", true},
        {"TITLE backup", true},
        {"cls", true},
        {"pause", true},
        {"@pause", true},
        {"PAUSE", true},
        // An operator, a redirection or an escape, wherever it stands.
        {"echo a > log.txt", false},
        {"echo a & del x", false},
        {"echo a | more", false},
        {"echo \"a & b\"", false},
        {"pause > nul", false},
        {"rem a ^", false},  // continued: the next line may be read into it
        {"echo a^", false},
        // A "%" that cmd expands before it reads the line.
        {"echo %DATE%", false},
        {"echo 50% off", false},
        {"%X%", false},
        {"ECHO%X%", false},
        {":: 100%~", false},
        // A block, or a command word that is no such command.
        {"(echo a)", false},
        {"echo.bat", false},
        {"echo.done", false},
        {"echo,a", false},
        {"echo(a", false},
        {"cls x", false},
        {"set X=1", false},
        {"cd \\data", false},
        {"xcopy a b", false},
        {"goto end", false},
        {"exit", false},
        {"exit /b 1", false},
        {"call x.bat", false},
        // What ends or cuts a line for cmd.
        {"echo a\0del x"sv, false},
        {"echo a\rdel x", false},
        {"echo a\r", false},
        {"echo a\x1A"
         "del x",
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangesNothing(c.line), c.changesNothing) << c.line;
}

// XCOPY with /P or /W wherever cmd starts a command.
TEST(FirstWaitingXcopy, FindsXcopyWhereverCmdStartsIt)
{
    expectWaiting({
        {"xcopy a b /p", "1 /P"},
        {"xcopy a b /w", "1 /W"},
        {"XCOPY a b /S/W/P", "1 /W"},
        {"xcopy a b /p/s", "1 /P"},
        {"xcopy,a b /p", "1 /P"},
        {"xcopy/p a b", "1 /P"},
        {"x^copy a b /^p", "1 /P"},
        {"  @XCOPY.EXE \"C:\\a /p\" D:\\b /P", "1 /P"},
        // By its path or in quotes.
        {"C:\\Windows\\System32\\xcopy.exe a b /p", "1 /P"},
        {"C:/Windows/System32/xcopy.exe a b /p", "1 /P"},
        {"\"C:\\Windows\\System32\\XCOPY.EXE\" a b /p", "1 /P"},
        {"\"xcopy\" a b /p", "1 /P"},
        // After an operator, in a block, behind a keyword.
        {"a && xcopy a b /p", "1 /P"},
        {"echo a & xcopy a b /p", "1 /P"},
        {"dir || xcopy a b /p", "1 /P"},
        {"echo y | xcopy a b /p", "1 /P"},
        {"(xcopy a b /p)", "1 /P"},
        {"if exist a xcopy a b /p", "1 /P"},
        {"if /i not \"%1\"==\"x\" xcopy a b /p", "1 /P"},
        {"if %1 equ 2 xcopy a b /p", "1 /P"},
        {"if errorlevel 1 (echo x) else xcopy a b /p", "1 /P"},
        {"call xcopy a b /p", "1 /P"},
        {"for %%f in (a) do xcopy %%f b /p", "1 /P"},
        {"for %%f in (do) do xcopy %%f b /p", "1 /P"},
        {"for %%f in (a) do(xcopy %%f b /p)", "1 /P"},
        // Behind a redirection that stands before it.
        {"2>nul xcopy a b /p", "1 /P"},
        {">log.txt xcopy a b /p", "1 /P"},
        // Inside another cmd: the rest of its command line read again.
        {"cmd /c \"xcopy a b /p\"", "1 /P"},
        {"cmd /c xcopy a b /p", "1 /P"},
        {"CMD.EXE /S /C \"xcopy a b /p\"", "1 /P"},
        {"cmd /s/k \"echo a & xcopy a b /w\"", "1 /W"},
        {"C:\\Windows\\System32\\cmd.exe /d /c xcopy a b /p", "1 /P"},
        {"%ComSpec% /c xcopy a b /p", "1 /P"},
        {"cmd /c cmd /c \"xcopy a b /p\"", "1 /P"},
        {"cmd /c \"\"C:\\Program Files\\xcopy.exe\" a b /p\"", "1 /P"},
        {"cmd /c \"C:\\Program Files\\xcopy.exe\" a b /p", "1 /P"},  // one quoted name: cmd keeps its quotes
        {"for /f \"delims=\" %%l in ('xcopy a b /p') do echo %%l", "1 /P"},
        // Behind START, its title and its switches.
        {"start \"\" xcopy a b /p", "1 /P"},
        {"start /b /wait xcopy a b /p", "1 /P"},
        {"start \"backup\" /d C:\\data /min xcopy a b /p", "1 /P"},
        {"start \"\" cmd /c \"xcopy a b /p\"", "1 /P"},
    });
}

// XCOPY's switches end where its command ends; elsewhere "/p" is no switch
// of XCOPY's, and a remark or a label starts nothing.
TEST(FirstWaitingXcopy, ReadsOnlyTheSwitchesOfXcopysOwnCommand)
{
    expectWaiting({
        // A redirection's target is no argument, and "2>&1" ends nothing.
        {"xcopy a b 2>&1 /p", "1 /P"},
        {"xcopy a b /p>>log.txt", "1 /P"},
        {"xcopy a b /s > \"log /p.txt\"", "none"},
        {"xcopy a b /p|more", "1 /P"},
        {"xcopy a b /p&echo done", "1 /P"},
        {"xcopy a b /p,", "1 /P"},
        {"xcopy a b | find /p x", "none"},
        {"xcopy a b /s & echo /p", "none"},
        {"if x==y (xcopy a b) else (echo /p)", "none"},
        // Quoted, longer, escaped: no switch.
        {"XCOPY \"C:\\a /p\" \"D:\\b\" /S", "none"},
        {"xcopy a b /pause", "none"},
        {"echo a ^& xcopy a b /p", "none"},
        {"echo \"a & xcopy a b /p\"", "none"},
        // A command that only names XCOPY.
        {"echo xcopy a b /p", "none"},
        {"if exist xcopy.exe echo /p", "none"},
        {"call :sub xcopy a b /p", "none"},
        {"start \"xcopy a b /p\"", "none"},  // a title only
        {"cmd /c echo xcopy a b /p", "none"},
        {"cmd /c xcopy a b ^& echo /p", "none"},
        // Remarks and labels.
        {"rem xcopy a b /p", "none"},
        {"REM xcopy a b /p & xcopy c d /p", "none"},
        {"echo a & rem xcopy a b /p", "none"},
        {":: xcopy /p", "none"},
        {"  :label & xcopy a b /p", "none"},
    });
}

// The line named is the one where the command's logical line starts, as
// cmd joins and splits the file's lines.
TEST(FirstWaitingXcopy, NamesTheLineWhereItsCommandStarts)
{
    expectWaiting({
        {"@echo off\r\nREM nightly\r\n:: a\r\n:start\r\nxcopy a b /s\r\nxcopy c d /w\r\n", "6 /W"},
        {"@echo off\nxcopy a b /s /p\n", "2 /P"},
        // "^" at a line's end joins the next line, its first character escaped.
        {"xcopy a b ^\r\n/p\r\n", "1 /P"},
        {"echo off\r\nxcopy a b ^\n/s ^\n/p", "2 /P"},
        {"xcopy a b ^\r\n\r\n/p\r\n", "1 /P"},  // an empty line's break is escaped, the next line joins too
        {"echo a ^\r\n& xcopy c d /p\r\n", "none"},
        {"echo \"a ^\r\nxcopy c d /p\r\n", "2 /P"},  // "^" in quotes is text
        // A remark joins nothing: what follows is read as a line of its own.
        {"rem ^\r\nxcopy a b /p\r\n", "2 /P"},
        // A block spans lines; a ")" in it ends XCOPY's command, and ":"
        // starts no label inside it.
        {"(\r\n  echo a\r\n  xcopy a b /p\r\n)\r\n", "3 /P"},
        {"if exist a (\r\n  xcopy a b\r\n) else (\r\n  echo /p\r\n)\r\n", "none"},
        {"(\r\n:: x & xcopy a b /p\r\n)\r\n", "2 /P"},
        // A Ctrl-Z ends a line as an LF does; a CR is dropped wherever it is.
        {"echo a\x1Axcopy a b /p", "1 /P"},
        {"xcopy a b /\rp", "1 /P"},
        {"", "none"},
    });
}
