#include "platform/Launch.h"
#include "script/TrialRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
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

TEST(CommandLine, TheTrialRunHandsEachLineToTheLinesItIsGiven)
{
    struct Seen : horumina::TCommandLines {
        std::vector<std::string> lines;
        void Start(const std::string& line) override { lines.push_back(line); }
    } seen;
    horumina::TrialRunFolder destination("D:\\back up", seen);
    horumina::StartTrialRun("C:\\My Docs\\backup.bat", destination, seen);
    EXPECT_TRUE(destination.OpenWhenReady(std::chrono::milliseconds(100)));  // opened once only
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"C:\\My Docs\\backup.bat", "explorer D:\\back up"}));
}

// The folder opens when the batch file's XCOPY has made it; until then the
// trial run waits, and after its patience it shows the nearest folder that
// exists. Nothing that has no existing parent at all is waited for.
TEST(TrialRunFolder, OpensTheDestinationOnceItExistsElseItsNearestParent)
{
    using std::chrono::milliseconds;
    testsupport::TemporaryFolder scratch("trial-run");
    const std::string top = scratch.text();
    std::filesystem::create_directory(scratch.path() / "there");
    const milliseconds patience = horumina::TrialRunFolder::kPatience;
    struct Case {
        std::string destination;
        milliseconds waited;
        std::optional<std::string> commandLine;
    };
    const Case cases[] = {
        {top + "/there", milliseconds(0), "explorer " + top + "/there"},
        {top + "\\there", milliseconds(0), "explorer " + top + "\\there"},
        {top + "/missing", milliseconds(0), std::nullopt},
        {top + "/missing", patience - milliseconds(1), std::nullopt},
        {top + "/missing", patience, "explorer " + top},
        {top + "/there/a/b\\c", patience, "explorer " + top + "/there"},
        {top + "/there/", milliseconds(0), "explorer " + top + "/there/"},
        {"/no-such-top-folder-of-horumina", patience, "explorer /"},
        // Nothing to wait for: no place it could appear in.
        {"", milliseconds(0), "explorer "},
        {"--help", milliseconds(0), "explorer --help"},
        {"マイ コンピュータ", milliseconds(0), "explorer マイ コンピュータ"},
        {"Q:\\no\\such\\drive", milliseconds(0), "explorer Q:\\no\\such\\drive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination + " after " + std::to_string(c.waited.count()) + " ms");
        EXPECT_EQ(horumina::TrialRunFolder(c.destination).CommandLineAfter(c.waited), c.commandLine);
    }

    // Made while the trial run waits: the folder itself, at once.
    const horumina::TrialRunFolder pending(top + "/made later");
    EXPECT_EQ(pending.CommandLineAfter(milliseconds(100)), std::nullopt);
    std::filesystem::create_directory(scratch.path() / "made later");
    EXPECT_EQ(pending.CommandLineAfter(milliseconds(200)), "explorer " + top + "/made later");
}
