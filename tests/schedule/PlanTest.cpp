// A batch file read once as a plan: which plans run entry by entry, which as
// one file, and which hold nothing that copies.

#include "platform/Text.h"
#include "schedule/Plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace horumina;

namespace {

const std::string kEntry = "XCOPY \"C:\\data\" \"D:\\backup\" /D /C /S /I";
const std::string kSecond = "XCOPY \"C:\\写真\" \"E:\\写真\" /D /C /S /I";
// Stands for a lead byte with no second byte, which no text can hold.
const std::string kBroken = "<broken>";

std::string sjis(const std::string& utf8)
{
    const std::string bytes = platform::EncodeCp932(utf8).bytes;
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const bool broken = bytes.compare(at, kBroken.size(), kBroken) == 0;
        out += broken ? '\x82' : bytes[at];
        at += broken ? kBroken.size() : 1;
    }
    return out;
}

}  // namespace

TEST(ReadPlan, EntryByEntryWhereNothingElseRuns)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> entryLines;
        bool entryByEntry;
        std::size_t firstOther;
        bool empty;
    };
    const Case cases[] = {
        {"the window's own plan", kEntry + "\r\n" + kSecond + "\r\n", {1, 2}, true, 0, false},
        {"a PAUSE after an entry", kEntry + "\r\nPAUSE\r\n" + kSecond + "\r\n", {1, 3}, true, 0, false},
        {"a remark, echo off, a title, blank lines",
         "@echo off\r\nREM 毎晩\r\nTITLE backup\r\n\r\n" + kEntry + "\r\n\r\nECHO done\r\n",
         {5},
         true,
         0,
         false},
        {"the last line without its line break", kEntry, {1}, true, 0, false},
        {"a command of the user's", kEntry + "\r\nset X=1\r\n" + kSecond + "\r\n", {1, 3}, false, 2, false},
        {"a hand-written XCOPY", "xcopy a b /s\r\n", {}, false, 1, false},
        {"an ECHO into a file", kEntry + "\r\necho done > log.txt\r\n", {1}, false, 2, false},
        {"nothing at all", "", {}, false, 0, true},
        {"only lines that change nothing",
         "@echo off\r\nREM nothing yet\r\n\r\nPAUSE\r\n",
         {},
         false,
         0,
         true},
        {"bytes that are no code page 932", kEntry + "\r\n" + kBroken + "\r\n", {1}, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Plan plan = ReadPlan("C:\\plans\\backup.bat", sjis(c.text));
        std::vector<std::size_t> lines;
        for (const PlanEntry& entry : plan.entries)
            lines.push_back(entry.line);
        EXPECT_EQ(lines, c.entryLines);
        EXPECT_EQ(plan.entryByEntry, c.entryByEntry);
        EXPECT_EQ(plan.firstOtherLine, c.firstOther);
        EXPECT_EQ(plan.Empty(), c.empty);
    }
}

TEST(ReadPlan, EachEntryAsSavedAndAsShown)
{
    const Plan plan = ReadPlan("C:\\plans\\backup.bat", sjis(kEntry + "\r\n" + kSecond + "\r\n"));
    EXPECT_EQ(plan.folder, "C:\\plans");
    EXPECT_EQ(plan.name, "backup.bat");
    EXPECT_EQ(plan.logPath, "C:\\plans\\backup.log");
    ASSERT_EQ(plan.entries.size(), 2u);
    const PlanEntry& second = plan.entries[1];
    // What runs is the saved bytes, line break aside.
    EXPECT_EQ(second.bytes, sjis(kSecond));
    EXPECT_EQ(second.source, "C:\\写真");
    EXPECT_EQ(second.destination, "E:\\写真");
    EXPECT_EQ(second.summary, "C:\\写真  --->  E:\\写真");
    EXPECT_TRUE(second.options.CheckBox1);
}
