#include "platform/Platform.h"
#include "script/TrialRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandLine, ExplorerOpensTheRestUnsplitAnythingElseIsOnePath)
{
    using K = horumina::platform::Launch::Kind;
    struct Case {
        const char* line;
        horumina::platform::Launch launch;
    };
    const Case cases[] = {
        {"C:\\My Docs\\backup.bat", {K::OpenWithSystem, "C:\\My Docs\\backup.bat"}},
        {"explorer D:\\back up", {K::OpenInFileManager, "D:\\back up"}},
        {"explorer ", {K::OpenInFileManager, ""}},
        {"explorer", {K::OpenWithSystem, "explorer"}},
        {"Explorer D:\\x", {K::OpenWithSystem, "Explorer D:\\x"}},
        {"explorer \"a\" & del x", {K::OpenInFileManager, "\"a\" & del x"}},
        {"", {K::OpenWithSystem, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(horumina::InterpretCommandLine(c.line), c.launch);
    }
}

TEST(CommandLine, TheHookSeesEachLineOfTheTrialRunInsteadOfALaunch)
{
    std::vector<std::string> seen;
    horumina::SetCommandLineHookForTesting([&](const std::string& line) { seen.push_back(line); });
    horumina::StartTrialRun("C:\\My Docs\\backup.bat", "D:\\back up");
    horumina::StartCommandLine("a b");
    horumina::SetCommandLineHookForTesting({});
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\My Docs\\backup.bat", "explorer D:\\back up", "a b"}));
}
