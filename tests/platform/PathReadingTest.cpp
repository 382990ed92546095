// A "\" in a path may be a separator (ホルミナ composes paths with it, a user
// types it) or part of a Linux folder name. A name that exists as written is
// never split; where two readings both name existing entries, writing,
// creating and starting refuse rather than guess.

#include "errors/Errors.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Launch.h"
#include "script/SavedScriptFile.h"
#include "script/ScriptFile.h"
#include "script/TrialRun.h"
#include "shell/NewFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace horumina;
using testsupport::FileBytes;

namespace {

// A path written with "\" everywhere, from the root: "\tmp\...".
std::string backslashed(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

class PathReadingTest : public testsupport::FreshFolderTest {
protected:
    void SetUp() override
    {
        // The folder "a\b", and "b" inside "a".
        fs::create_directories(dir / "a\\b");
        fs::create_directories(dir / "a" / "b");
    }
    std::string D() const { return dir.string(); }
};

}  // namespace

TEST_F(PathReadingTest, ANameThatExistsAsWrittenIsNeverSplit)
{
    struct Row {
        const char* name;
        std::function<void(const fs::path& dir)> more;  // beyond "a\b" and "a/b"
        std::string text;                               // "{D}" is the folder
        std::string folder;                             // what ResolveFolder finds, "{D}" too
        std::vector<std::string> conflict;              // what ConflictingReadings gives
    };
    const std::string literal = "{D}/a\\b";
    const std::string split = "{D}/a/b";
    const Row rows[] = {
        {"as handed out", {}, literal, literal, {literal, split}},
        {"composed with \\", {}, "{D}\\a\\b", literal, {literal, split}},
        {"from the root with \\ only", {}, "{\\D}\\a\\b", literal, {literal, split}},
        {"typed with /", {}, split, split, {}},
        // The split reading reaches further, but "a\b" exists: it is not split.
        {"no split to reach an entry further on",
         [](const fs::path& d) { fs::create_directories(d / "a" / "b" / "c"); },
         "{D}\\a\\b\\c",
         "",
         {}},
        {"no split from the root either",
         [](const fs::path& d) { fs::create_directories(d / "a" / "b" / "c"); },
         "{\\D}\\a\\b\\c",
         "",
         {}},
        {"both readings reach an entry",
         [](const fs::path& d) {
             fs::create_directories(d / "a" / "b" / "c");
             fs::create_directories(d / "a\\b" / "c");
         },
         "{D}\\a\\b\\c",
         literal + "/c",
         {literal + "/c", split + "/c"}},
        {"where no name holds the \\, it separates",
         [](const fs::path& d) { fs::create_directories(d / "x" / "y"); },
         "{D}\\x\\y",
         "{D}/x/y",
         {}},
        {"the longest name first",
         [](const fs::path& d) { fs::create_directories(d / "a\\b\\c"); },
         "{D}\\a\\b\\c",
         "{D}/a\\b\\c",
         {}},
        // Two names of one folder are no choice to make.
        {"a link between the readings",
         [](const fs::path& d) {
             fs::create_directories(d / "l" / "m");
             fs::create_directory_symlink("l/m", d / "l\\m");
         },
         "{D}\\l\\m",
         "{D}/l\\m",
         {}},
    };
    const auto place = [&](std::string text) {
        for (std::size_t at; (at = text.find("{\\D}")) != std::string::npos;)
            text.replace(at, 4, backslashed(D()));
        for (std::size_t at; (at = text.find("{D}")) != std::string::npos;)
            text.replace(at, 3, D());
        return text;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::EmptyFolder(dir);
        fs::create_directories(dir / "a\\b");
        fs::create_directories(dir / "a" / "b");
        if (row.more)
            row.more(dir);
        EXPECT_EQ(platform::ResolveFolder(place(row.text), {}), place(row.folder));
        std::vector<std::string> conflict;
        for (const std::string& reading : row.conflict)
            conflict.push_back(place(reading));
        EXPECT_EQ(platform::ConflictingReadings(place(row.text)), conflict);
    }
}

// The folder "a\b" chosen as the script folder or the destination, beside
// "a" whose "b" holds a backup.bat and a "c" of its own.
TEST_F(PathReadingTest, SaveStartAndNewFolderTakeTheNameAsWrittenAndRefuseTwoReadings)
{
    const fs::path other = dir / "a" / "b" / "backup.bat";
    std::ofstream(other, std::ios::binary) << "other";
    fs::create_directory(dir / "a" / "b" / "c");
    const std::string scriptPath = ComposeScriptPath(D() + "/a\\b", "backup");
    const std::string newFolder = ComposeNewFolderPath(D() + "/a\\b", "c");
    // What each command line would hand to the system's opener.
    struct Started : TCommandLines {
        std::vector<std::string> paths;
        void Start(const std::string& line) override
        {
            paths.push_back(platform::LaunchArguments(InterpretCommandLine(line)).back());
        }
    } starts;
    std::vector<std::string>& started = starts.paths;

    TrialRunFolder dest("dest", starts);
    StartTrialRun(scriptPath, dest, starts);
    EXPECT_EQ(started, (std::vector<std::string>{D() + "/a\\b/backup.bat", "dest"}));
    WriteScriptFile(scriptPath, "new");
    EXPECT_EQ(FileBytes(dir / "a\\b" / "backup.bat"), "new");
    EXPECT_EQ(FileBytes(other), "other");
    EXPECT_NO_THROW(CreateNewFolder(newFolder));
    EXPECT_TRUE(fs::is_directory(dir / "a\\b" / "c"));

    // Now both readings name a file, and both a folder.
    const std::string both = " は " + D() + "/a\\b/backup.bat とも " + D() + "/a/b/backup.bat とも読めるため";
    try {
        WriteScriptFile(scriptPath, "newer");
        ADD_FAILURE() << "saved over one of two files";
    } catch (const EAmbiguousPathError& e) {
        EXPECT_NE(std::string(e.what()).find(both), std::string::npos) << e.what();
    }
    EXPECT_EQ(FileBytes(dir / "a\\b" / "backup.bat"), "new");
    EXPECT_EQ(FileBytes(other), "other");
    // Nor is either of them taken for the plan that an empty window would erase.
    EXPECT_THROW(SavedPlanAt(scriptPath), EAmbiguousPathError);

    started.clear();
    TrialRunFolder destAgain("dest", starts);
    EXPECT_THROW(StartTrialRun(scriptPath, destAgain, starts), EAmbiguousPathError);
    EXPECT_EQ(started, std::vector<std::string>{"dest"});
    EXPECT_THROW(CreateNewFolder(newFolder), EAmbiguousPathError);
}
