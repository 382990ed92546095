#include "script/ScriptComposer.h"
#include "script/ScriptFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace horumina;

namespace {

TCopyOptions startPlusPause()
{
    TCopyOptions o = TCopyOptions::AtStart();
    o.CheckBox11 = true;
    return o;
}

TCopyOptions allThirteen()
{
    TCopyOptions o;
    for (const CopyOption& option : kCopyOptions)
        o.*option.state = true;
    return o;
}

}  // namespace

// What one press appends, byte for byte as the batch file will hold it.
TEST(ScriptComposer, OneEntryAppendsExactlyTheEntryAndTheSummaryLine)
{
    struct Case {
        const char* name;
        std::string source, destination;
        TCopyOptions options;
        std::string scriptGrowth, summaryGrowth;
        std::size_t scriptBytes, summaryBytes;  // as Shift-JIS
    };
    const Case cases[] = {
        {"empty paths, no option", "", "", TCopyOptions{}, "XCOPY \"\" \"\"\r\n", "  --->  \r\n", 13, 10},
        {"a file with the start options", "C:\\data\\report.xls", "D:\\backupfolder", TCopyOptions::AtStart(),
         "XCOPY \"C:\\data\\report.xls\" \"D:\\backupfolder\" /D /C /S /I\r\n",
         "C:\\data\\report.xls  --->  D:\\backupfolder\r\n", 58, 43},
        {"a folder with a pause", "C:\\data", "D:\\backupfolder\\data", startPlusPause(),
         "XCOPY \"C:\\data\" \"D:\\backupfolder\\data\" /D /C /S /I\r\nPAUSE\r\n",
         "C:\\data  --->  D:\\backupfolder\\data\r\nここでいったん途中経過の表示\r\n", 59, 67},
        {"all thirteen options", "a", "b", allThirteen(),
         "XCOPY \"a\" \"b\" /D /C /F /U /Y /P /S /R /Q /N /I /H\r\nPAUSE\r\n",
         "a  --->  b\r\nここでいったん途中経過の表示\r\n", 13 + 36 + 7 + 2, 12 + 30},
        // A drive root keeps its backslash right before the closing quote;
        // quotes and blanks inside a path go in without escaping.
        {"odd paths pass unchanged", "C:\\", "D:\\a \"b\"", TCopyOptions{},
         "XCOPY \"C:\\\" \"D:\\a \"b\"\"\r\n", "C:\\  --->  D:\\a \"b\"\r\n", 24, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = "XCOPY \"x\" \"y\"\r\n";
        std::string summary = "x  --->  y\r\n";
        const std::string scriptBefore = script, summaryBefore = summary;
        AddBackupEntry(script, summary, c.source, c.destination, c.options);
        EXPECT_EQ(script, scriptBefore + c.scriptGrowth);
        EXPECT_EQ(summary, summaryBefore + c.summaryGrowth);
        EXPECT_EQ(ScriptFileBytes(c.scriptGrowth).size(), c.scriptBytes);
        EXPECT_EQ(ScriptFileBytes(c.summaryGrowth).size(), c.summaryBytes);
    }
}

TEST(ScriptComposer, EntriesFollowEachOtherWithoutBlankLines)
{
    std::string script, summary;
    AddBackupEntry(script, summary, "C:\\a", "D:\\b", TCopyOptions{});
    AddBackupEntry(script, summary, "C:\\a", "D:\\b", TCopyOptions{});
    EXPECT_EQ(script, "XCOPY \"C:\\a\" \"D:\\b\"\r\nXCOPY \"C:\\a\" \"D:\\b\"\r\n");
    EXPECT_EQ(summary, "C:\\a  --->  D:\\b\r\nC:\\a  --->  D:\\b\r\n");
}

// A script whose last line has no line break (a file saved by Notepad) keeps
// that line as it is, and the entry starts below it. Text typed at the end of
// the summary stays in front of the next summary line.
TEST(ScriptComposer, AnEntryStartsOnALineOfItsOwn)
{
    struct Case {
        const char* name;
        std::string before, after;
    };
    const std::string entry = "XCOPY \"s\" \"d\"\r\n";
    const Case cases[] = {
        {"a remark without a line break", "REM end", "REM end\r\n" + entry},
        {"an entry without a line break", "XCOPY \"a\" \"b\" /I", "XCOPY \"a\" \"b\" /I\r\n" + entry},
        {"a line break", "REM end\r\n", "REM end\r\n" + entry},
        {"a blank last line", "REM end\r\n\r\n", "REM end\r\n\r\n" + entry},
        {"empty", "", entry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = c.before;
        std::string summary = "my note";
        AddBackupEntry(script, summary, "s", "d", TCopyOptions{});
        EXPECT_EQ(script, c.after);
        EXPECT_EQ(summary, "my notes  --->  d\r\n");
    }
}

TEST(ScriptComposer, ClearEmptiesBothAndTheNextEntryStartsAtTheBeginning)
{
    std::string script, summary;
    ClearBackupEntries(script, summary);
    EXPECT_EQ(script, "");
    EXPECT_EQ(summary, "");

    AddBackupEntry(script, summary, "s", "d", TCopyOptions::AtStart());
    ClearBackupEntries(script, summary);
    EXPECT_TRUE(script.empty() && summary.empty());
    AddBackupEntry(script, summary, "s", "d", TCopyOptions{});
    EXPECT_EQ(script, "XCOPY \"s\" \"d\"\r\n");
    EXPECT_EQ(summary, "s  --->  d\r\n");
}

TEST(ScriptComposer, JapanesePathsReachTheFileAsTheirShiftJisBytes)
{
    std::string script, summary;
    AddBackupEntry(script, summary, "C:\\データ", "D:\\", TCopyOptions{});
    EXPECT_EQ(ScriptFileBytes(script), "XCOPY \"C:\\\x83\x66\x81\x5B\x83\x5E\" \"D:\\\"\r\n");
}
