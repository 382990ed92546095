// Reading a saved plan back and taking entries out of it, on the two texts.

#include "script/SavedScript.h"
#include "script/SavedScriptFile.h"
#include "script/ScriptComposer.h"
#include "script/ScriptFile.h"
#include "script/XcopyLine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace horumina;
namespace fs = std::filesystem;

namespace {

const std::string kNote = "ここでいったん途中経過の表示";

}  // namespace

namespace horumina {
// Failure messages name what a file holds, not its bytes.
void PrintTo(SavedPlan plan, std::ostream* os)
{
    *os << (plan == SavedPlan::None ? "None" : plan == SavedPlan::Lines ? "Lines" : "Unknown");
}
}  // namespace horumina

TEST(XcopyLine, TellsTheComposersLinesFromEveryOtherLine)
{
    struct Case {
        const char* line;
        std::optional<std::string> summary;  // nullopt: no entry of ours
    };
    const Case cases[] = {
        {"XCOPY \"C:\\data\" \"D:\\backup\" /D /C /S /I", "C:\\data  --->  D:\\backup"},
        {"XCOPY \"\" \"\"", "  --->  "},
        {"XCOPY \"a\" \"b\" /D /C /F /U /Y /P /S /R /Q /N /I /H", "a  --->  b"},
        {"XCOPY \"C:\\\" \"D:\\データ\"", "C:\\  --->  D:\\データ"},
        // Read from the left as cmd reads it: "%%" is one "%" of a name, a
        // reference stays whole, also right after another one.
        {"XCOPY \"C:\\100%%\" \"D:\\%USERPROFILE%\"", "C:\\100%  --->  D:\\%USERPROFILE%"},
        {"XCOPY \"a%%%%b\" \"%%%%\"", "a%%b  --->  %%"},
        {"XCOPY \"%HOMEDRIVE%%HOMEPATH%\\Documents\" \"D:\\b\"",
         "%HOMEDRIVE%%HOMEPATH%\\Documents  --->  D:\\b"},
        {"XCOPY \"%%%A%\" \"%A%%%x%%\"", "%%A%  --->  %A%%x%"},
        // A "%" that cmd reads otherwise than the composer writes it.
        {"XCOPY \"C:\\50%off\" \"D:\\b\"", std::nullopt},  // dropped by cmd
        {"XCOPY \"a\" \"b%\"", std::nullopt},
        {"XCOPY \"a%%%b\" \"c\"", std::nullopt},
        {"XCOPY \"%1x%\" \"b\"", std::nullopt},  // the batch file's argument
        {"XCOPY \"a\" \"%~dp0%\"", std::nullopt},
        {"XCOPY \"%PATH:~0,3%\" \"b\"", std::nullopt},
        {"XCOPY \"C:\\a\"&\"D:\\b\" /D", std::nullopt},  // two commands to cmd
        // Not as the composer writes it.
        {"XCOPY \"a\" \"b\" /C /D", std::nullopt},  // out of order
        {"XCOPY \"a\" \"b\" /D /D", std::nullopt},  // twice
        {"XCOPY \"a\" \"b\" /E", std::nullopt},     // not in the table
        {"XCOPY \"a\" \"b\" /D ", std::nullopt},    // a blank after it
        {"XCOPY \"a\" \"b\"/D", std::nullopt},      // no blank before a switch
        {"xcopy \"a\" \"b\"", std::nullopt},        // another hand
        {"XCOPY \"a\"b\" \"c\"", std::nullopt},     // a quote inside a path
        {"XCOPY \"a\" \"b\" \"c\"", std::nullopt},  // a third path
        {"XCOPY \"a\"  \"b\"", std::nullopt},       // two blanks
        {"XCOPY \"a\" \"b", std::nullopt},          // cut short
        {"@XCOPY \"a\" \"b\"", std::nullopt},
        {"PAUSE", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<ComposedLine> read = ReadComposedLine(c.line);
        EXPECT_EQ(read.has_value(), c.summary.has_value());
        if (read && c.summary) {
            EXPECT_EQ(SummaryLineOf(*read), *c.summary);
        }
    }
}

TEST(XcopyLine, ReadsTheSwitchesBackIntoTheOptions)
{
    TCopyOptions expected;
    expected.CheckBox4 = true;
    expected.CheckBox7 = true;
    expected.CheckBox13 = true;
    const std::optional<ComposedLine> read = ReadComposedLine("XCOPY \"a\" \"b\" /U /S /H");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->options, expected);
}

// A file from another hand: every line that is no entry of ours is listed as
// it stands, and the script text is never touched.
TEST(SavedScript, SummaryOfAFileListsEntriesAsTheComposerAndKeepsTheRest)
{
    struct Case {
        const char* name;
        std::string script, summary;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"one entry", "XCOPY \"a\" \"b\" /D\r\n", "a  --->  b\r\n"},
        {"pause", "XCOPY \"a\" \"b\"\r\nPAUSE\r\n", "a  --->  b\r\n" + kNote + "\r\n"},
        {"header and remarks", "@echo off\r\nREM 毎朝\r\nXCOPY \"C:\\x\" \"D:\\y\" /S\r\n\r\necho done\r\n",
         "@echo off\r\nREM 毎朝\r\nC:\\x  --->  D:\\y\r\n\r\necho done\r\n"},
        {"no final line break", "XCOPY \"a\" \"b\"\r\nPAUSE", "a  --->  b\r\n" + kNote + "\r\n"},
        {"a pause of its own", "echo x\r\nPAUSE\r\n", "echo x\r\nPAUSE\r\n"},
        {"pause twice", "XCOPY \"a\" \"b\"\r\nPAUSE\r\nPAUSE\r\n",
         "a  --->  b\r\n" + kNote + "\r\nPAUSE\r\n"},
        {"blank lines only", "\r\n\r\n", "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SummaryOfScript(c.script), c.summary);
    }
}

// Plans made as a user makes them: presses of 選択決定 with every kind of
// path and option, lines from other hands between them. Reading the script
// back gives the summary the composer wrote; each summary line leads to its
// entry; taking any entry out gives the plan made without it.
TEST(SavedScript, GeneratedPlansReadBackAndLoseExactlyTheEntryTakenOut)
{
    std::mt19937 random(20240521);
    const std::vector<std::string> pieces = {"C:",  "\\", "data", "データ", " ",   "&",  "^",      "!", "%",
                                             "x.y", "D:", "/",    "ｶﾅ",     "(1)", "\t", "%data%", "%1"};
    // "data" is a variable of this system, so "%" pieces may make references,
    // also right next to each other; no path exists as typed.
    const PathFacts facts{[](const std::string&) { return false; },
                          [](std::string_view name) { return name == "data"; }};
    const std::vector<std::string> foreign = {
        "@echo off", "REM 毎朝のバックアップ", "", "echo %DATE%", "PAUSE",
        "xcopy a b", "XCOPY \"a\" \"b\" /E"};
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto path = [&] {
        std::string p;
        for (std::size_t n = pick(6); n > 0; --n) {
            const std::string& piece = pieces[pick(pieces.size())];
            p += piece;
        }
        return p;
    };

    struct Step {
        bool entry;
        std::string source, destination, foreignLine;
        TCopyOptions options;
    };
    const auto build = [&facts](const std::vector<Step>& steps, std::optional<std::size_t> leaveOut) {
        std::pair<std::string, std::string> texts;
        std::size_t entry = 0;
        for (const Step& s : steps) {
            if (!s.entry) {
                texts.first += s.foreignLine + "\r\n";
                texts.second += s.foreignLine + "\r\n";
            } else if (entry++ != leaveOut) {
                AddBackupEntry(texts.first, texts.second, s.source, s.destination, s.options, facts);
            }
        }
        return texts;
    };

    for (int plan = 0; plan < 300; ++plan) {
        std::vector<Step> steps;
        for (std::size_t n = pick(8); n > 0; --n) {
            Step s;
            s.entry = pick(4) != 0;
            if (s.entry) {
                s.source = path();
                s.destination = path();
                for (const CopyOption& option : kCopyOptions)
                    s.options.*option.state = pick(2) == 0;
            } else {
                s.foreignLine = foreign[pick(foreign.size())];
            }
            steps.push_back(s);
        }
        // A lone "PAUSE" right after an entry without one reads as that entry's.
        for (std::size_t i = 1; i < steps.size(); ++i)
            if (!steps[i].entry && steps[i].foreignLine == "PAUSE" && steps[i - 1].entry &&
                !steps[i - 1].options.CheckBox11)
                steps[i].foreignLine = "echo.";

        const auto [script, summary] = build(steps, std::nullopt);
        SCOPED_TRACE(script);
        ASSERT_EQ(SummaryOfScript(script), summary);

        const std::size_t entries = ScriptEntries(script).size();
        std::size_t summaryLine = 0, entry = 0;
        for (const Step& s : steps) {
            if (!s.entry) {
                EXPECT_EQ(EntryAtSummaryLine(script, summary, summaryLine), std::nullopt) << s.foreignLine;
                ++summaryLine;
                continue;
            }
            EXPECT_EQ(EntryAtSummaryLine(script, summary, summaryLine), entry);
            if (s.options.CheckBox11) {
                EXPECT_EQ(EntryAtSummaryLine(script, summary, ++summaryLine), entry);
            }
            ++summaryLine;
            ++entry;
        }
        ASSERT_EQ(entry, entries);

        for (std::size_t k = 0; k < entries; ++k) {
            std::string s = script, m = summary;
            RemoveBackupEntry(s, m, k);
            const auto without = build(steps, k);
            EXPECT_EQ(s, without.first) << "entry " << k;
            EXPECT_EQ(m, without.second) << "entry " << k;
        }
    }
}

// The summary as the user left it: what they typed stays, byte for byte, and
// the entries still find their lines.
TEST(SavedScript, RemovalKeepsWhatTheUserTypedIntoTheSummary)
{
    const std::string a = "XCOPY \"C:\\a\" \"D:\\a\" /D\r\n";
    const std::string b = "XCOPY \"C:\\b\" \"D:\\b\"\r\nPAUSE\r\n";
    const std::string c = "XCOPY \"C:\\c\" \"D:\\c\"\r\n";
    const std::string la = "C:\\a  --->  D:\\a\r\n";
    const std::string lb = "C:\\b  --->  D:\\b\r\n" + kNote + "\r\n";
    const std::string lc = "C:\\c  --->  D:\\c\r\n";
    struct Case {
        const char* name;
        std::string script, summary;
        std::size_t line;                  // the summary line pointed at
        std::optional<std::size_t> entry;  // what it stands for
        std::string scriptAfter, summaryAfter;
    };
    const Case cases[] = {
        {"first", a + b + c, la + lb + lc, 0, 0, b + c, lb + lc},
        {"middle, on its pause note", a + b + c, la + lb + lc, 2, 1, a + c, la + lc},
        {"last", a + b + c, la + lb + lc, 3, 2, a + b, la + lb},
        {"a typed line stands for nothing", a + c, la + "メモ\r\n" + lc, 1, std::nullopt, a + c,
         la + "メモ\r\n" + lc},
        {"a typed line stays when its neighbour goes", a + c, la + "メモ\r\n" + lc, 2, 1, a, la + "メモ\r\n"},
        {"a line the user deleted is passed over", a + b + c, lb + lc, 2, 2, a + b, lb},
        {"an edited line is no entry", a + c, "C:\\a  --->  E:\\a\r\n" + lc, 0, std::nullopt, a + c,
         "C:\\a  --->  E:\\a\r\n" + lc},
        {"the same pair twice, the first line deleted", a + c + a, lc + la, 1, 2, a + c, lc},
        {"a deleted pause note leaves the entry's line", a + b, la + "C:\\b  --->  D:\\b\r\n", 1, 1, a, la},
        {"a summary without its last line break", a + c, la + "C:\\c  --->  D:\\c", 1, 1, a, la},
        {"a script without its last line break", a + "XCOPY \"C:\\c\" \"D:\\c\"", la + lc, 1, 1, a, la},
        // A hand-written line of an opened file that reads like an entry's
        // summary line is listed as it stands, and stands for nothing.
        {"a script line that reads like a summary line", la + c + a, la + lc + la, 0, std::nullopt,
         la + c + a, la + lc + la},
        {"the entry after such a line", la + c + a, la + lc + la, 2, 1, la + c, la + lc},
        // A copy of an entry's line typed or pasted into the list: which of
        // the equal lines is the copy cannot be told, so neither is taken.
        {"a copy pasted as the first line", a + b + c, lc + la + lb + lc, 0, std::nullopt, a + b + c,
         lc + la + lb + lc},
        {"the line it copies", a + b + c, lc + la + lb + lc, 4, std::nullopt, a + b + c, lc + la + lb + lc},
        {"the other entries beside such a copy", a + b + c, lc + la + lb + lc, 1, 0, b + c, lc + lb + lc},
        {"the same pair added twice, the first", a + a, la + la, 0, 0, a, la},
        {"the same pair added twice, the second", a + a, la + la, 1, 1, a, la},
        // Only an entry with a pause has a pause note.
        {"a typed pause note after an entry without one", a + c, la + kNote + "\r\n" + lc, 1, std::nullopt,
         a + c, la + kNote + "\r\n" + lc},
        {"that entry keeps the typed note", a + c, la + kNote + "\r\n" + lc, 0, 0, c, kNote + "\r\n" + lc},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(EntryAtSummaryLine(k.script, k.summary, k.line), k.entry);
        std::string script = k.script, summary = k.summary;
        if (k.entry)
            RemoveBackupEntry(script, summary, *k.entry);
        EXPECT_EQ(script, k.scriptAfter);
        EXPECT_EQ(summary, k.summaryAfter);
    }
}

// What the bytes of a file may hold to be opened: whatever is accepted is
// saved again as the very same bytes.
TEST(SavedScriptFile, ReadsOnlyBytesThatSaveBackUnchanged)
{
    using Reason = EScriptOpenError::Reason;
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<Reason> refusal;
        std::size_t line;
    };
    const std::string longest(8191, 'x');
    std::string longestJapanese;
    for (int i = 0; i < 8191; ++i)
        longestJapanese += "\x83\x66";  // デ
    const Case cases[] = {
        {"empty", "", std::nullopt, 0},
        {"entries", "XCOPY \"C:\\\x83\x66\x81\x5B\x83\x5E\" \"D:\\\"\r\nPAUSE\r\n", std::nullopt, 0},
        {"no final line break, blank lines", "@echo off\r\n\r\n\r\nREM x", std::nullopt, 0},
        {"half-width katakana, tab, Ctrl-Z", "\xB6\xC5\t\x1A\r\n", std::nullopt, 0},
        {"8,191 characters", longest + "\r\n", std::nullopt, 0},
        {"8,191 double-byte characters", "\r\n" + longestJapanese, std::nullopt, 0},
        {"8,192 characters", "a\r\n" + longest + "y\r\n", Reason::LineTooLong, 2},
        {"NUL", std::string("echo\r\nXCOPY \"a\0\" \"b\"\r\n", 22), Reason::HoldsNul, 2},
        {"LF alone", "a\r\nb\nc\r\n", Reason::LoneLineBreak, 2},
        {"CR alone", "a\rb\r\n", Reason::LoneLineBreak, 1},
        {"CR at the very end", "a\r\nb\r", Reason::LoneLineBreak, 2},
        {"a lead byte cut short", "a\r\nb\r\n\x83", Reason::NotShiftJis, 3},
        {"a lead byte before a line break", "\x83\r\n", Reason::NotShiftJis, 1},
        {"a trail byte out of range", "a\r\n\x81\x20", Reason::NotShiftJis, 2},
        {"UTF-8", "a\r\nb\r\n\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF", Reason::NotShiftJis, 3},
        // NEC's row of an IBM character: saving writes IBM's bytes.
        {"the other form of a character", "a\r\n\xED\x40\r\n", Reason::NotSameBytes, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptTextReading reading = ReadScriptText(c.bytes);
        EXPECT_EQ(reading.refusal, c.refusal);
        EXPECT_EQ(reading.line, c.line);
        if (!reading.refusal) {
            EXPECT_EQ(ScriptFileBytes(reading.scriptText), c.bytes);
        }
    }
}

class OpenScriptFileTest : public testsupport::FreshHomeTest {};

TEST_F(OpenScriptFileTest, OpensBatchFilesAndNamesWhatItRefuses)
{
    using testsupport::Join;
    const std::string plan = "XCOPY \"C:\\a\" \"D:\\b\" /D\r\n";
    testsupport::WriteFile(testsupport::FromPathText(Join(desktop, "plan.bat")), plan);
    testsupport::WriteFile(testsupport::FromPathText(Join(desktop, "UPPER.BAT")), plan);
    testsupport::WriteFile(testsupport::FromPathText(Join(desktop, "notes.txt")), plan);
    testsupport::WriteFile(testsupport::FromPathText(Join(desktop, "bad.bat")), "a\r\n\x83");
    std::string huge;
    while (huge.size() <= kMaxScriptFileBytes)
        huge += plan;
    testsupport::WriteFile(testsupport::FromPathText(Join(desktop, "huge.bat")), huge);
    testsupport::WriteFile(
        testsupport::FromPathText(Join(desktop, "exact.bat")),
        std::string(kMaxScriptFileBytes / 2, 'a').append(kMaxScriptFileBytes / 2 - 2, 'b') + "\r\n");
    fs::create_directory(testsupport::FromPathText(Join(desktop, "folder.bat")));

    const OpenedScript opened = OpenScriptFile(Join(desktop, "plan.bat"));
    EXPECT_EQ(opened.scriptText, plan);
    EXPECT_EQ(opened.summaryText, "C:\\a  --->  D:\\b\r\n");
    EXPECT_EQ(opened.scriptFolder, desktop);
    EXPECT_EQ(opened.scriptName, "plan");
    EXPECT_EQ(OpenScriptFile(Join(desktop, "UPPER.BAT")).scriptName, "UPPER");

    // Each line longer than cmd reads, but the size is allowed.
    EXPECT_EQ(testsupport::ErrorText<EScriptOpenError>([&] { OpenScriptFile(Join(desktop, "exact.bat")); }),
              "ファイル " + Join(desktop, "exact.bat") +
                  " の 1 行目が cmd の読める 8,191 文字を超えているため、開きませんでした");

    struct Case {
        std::string name, message;
    };
    const auto file = [&](const std::string& name) { return "ファイル " + Join(desktop, name); };
    const Case cases[] = {
        {"notes.txt", file("notes.txt") + " はバッチファイル (.bat) ではないため、開きませんでした"},
        {"missing.bat", file("missing.bat") + " を読み込めません"},
        {"folder.bat", Join(desktop, "folder.bat") + " はフォルダのため、開けません"},
        {"huge.bat", file("huge.bat") + " は 1 MiB を超えているため、開きませんでした"},
        {"bad.bat",
         file("bad.bat") + " の 2 行目に Shift-JIS として読めないバイトがあるため、開きませんでした"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testsupport::ErrorText<EScriptOpenError>([&] { OpenScriptFile(Join(desktop, c.name)); }),
                  c.message);
    }
}

// What 作成 and 予約 find at the script path when the window holds no line:
// a plan to keep (or to offer), or nothing to lose. Any file that is not
// ours to open is still the user's.
TEST_F(OpenScriptFileTest, SavedPlanAtTellsAPlanFromNothingToLose)
{
    using testsupport::Join;
    std::string huge;
    while (huge.size() <= kMaxScriptFileBytes)
        huge += "XCOPY \"C:\\a\" \"D:\\b\"\r\n";
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // none: no file
        SavedPlan plan;
    };
    const Case cases[] = {
        {"missing.bat", std::nullopt, SavedPlan::None},
        {"empty.bat", "", SavedPlan::None},
        {"blank lines.bat", " \r\n\t\r\n\r\n", SavedPlan::None},
        {"an entry.bat", "XCOPY \"C:\\\x83\x66\x81\x5B\x83\x5E\" \"D:\\b\" /D\r\n", SavedPlan::Lines},
        {"a remark after a blank line.bat", "\r\nREM x", SavedPlan::Lines},
        // Opening refuses it (LF alone), but it is a plan all the same.
        {"another editor's.bat", "\n\nxcopy a b\n", SavedPlan::Lines},
        {"huge.bat", huge, SavedPlan::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Join(desktop, c.name);
        if (c.bytes)
            testsupport::WriteFile(testsupport::FromPathText(path), *c.bytes);
        EXPECT_EQ(SavedPlanAt(path), c.plan);
    }

    // A folder: 作成 and 予約 say so themselves.
    fs::create_directory(testsupport::FromPathText(Join(desktop, "folder.bat")));
    EXPECT_EQ(SavedPlanAt(Join(desktop, "folder.bat")), SavedPlan::None);
#ifndef _WIN32
    // There, but unreadable: a link whose target is gone.
    fs::create_symlink(testsupport::FromPathText(Join(desktop, "gone.bat")),
                       testsupport::FromPathText(Join(desktop, "link.bat")));
    EXPECT_EQ(SavedPlanAt(Join(desktop, "link.bat")), SavedPlan::Unknown);
#endif

    // The window's own text, by the same measure (UTF-8).
    EXPECT_FALSE(HoldsPlanLines("\r\n \r\n"));
    EXPECT_TRUE(HoldsPlanLines("\r\n\xE3\x80\x80\r\n"));  // an ideographic space runs as a command
}
