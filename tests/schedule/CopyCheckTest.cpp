// Whether an entry left its copy whole, judged from the two trees: a source
// of a file at the top, one in a subfolder and a hidden one, against copies
// made to fit each case.
#ifndef _WIN32

#include "platform/Files.h"
#include "schedule/CopyCheck.h"
#include "script/XcopyLine.h"
#include "support/StandInRunSystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

using namespace horumina;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class CopyCheckTest : public testsupport::FreshFolderTest {
protected:
    void SetUp() override
    {
        put("src/a.txt", "top");
        put("src/sub/b.txt", "below");
        put("src/.hidden", "hidden");
    }

    void put(const std::string& name, const std::string& bytes)
    {
        fs::create_directories((dir / name).parent_path());
        testsupport::WriteFile((dir / name).string(), bytes);
    }

    // The source copied whole, times kept, as XCOPY leaves it.
    void copyAll()
    {
        fs::copy(dir / "src", dir / "dst", fs::copy_options::recursive);
        for (const auto& e : fs::recursive_directory_iterator(dir / "src"))
            if (e.is_regular_file())
                fs::last_write_time(dir / "dst" / fs::relative(e.path(), dir / "src"), e.last_write_time());
    }

    void age(const std::string& name, std::chrono::seconds by)
    {
        fs::last_write_time(dir / name, fs::last_write_time(dir / name) + by);
    }

    CopyCheckInput input(const TCopyOptions& options, const std::string& source = "src",
                         const std::string& destination = "dst")
    {
        CopyCheckInput in;
        in.source.path = (dir / source).string();
        in.destination.path = (dir / destination).string();
        in.options = options;
        return in;
    }

    CopyCheck check(const TCopyOptions& options, const std::string& source = "src")
    {
        return CheckCopy(input(options, source), system);
    }

    testsupport::StandInRunSystem system{""};
};

TCopyOptions with(std::function<void(TCopyOptions&)> tick)
{
    TCopyOptions options;  // none ticked
    tick(options);
    return options;
}

const TCopyOptions kDaily = TCopyOptions::AtStart();  // /D /C /S /I

}  // namespace

TEST_F(CopyCheckTest, WhatTheEntrySelectsMustBeThereAndCurrent)
{
    using Outcome = CopyCheck::Outcome;
    struct Case {
        const char* what;
        std::function<void()> arrange;  // after the whole copy
        TCopyOptions options;
        Outcome outcome;
        const char* example = "";
    };
    const TCopyOptions noSubfolders = with([](TCopyOptions& o) { o.CheckBox1 = true; });
    const TCopyOptions hiddenToo = with([](TCopyOptions& o) { o.CheckBox7 = o.CheckBox13 = true; });
    const TCopyOptions onlyThere = with([](TCopyOptions& o) { o.CheckBox7 = o.CheckBox4 = true; });
    const TCopyOptions noDate = with([](TCopyOptions& o) { o.CheckBox7 = true; });
    const TCopyOptions noHidden = with([](TCopyOptions& o) { o.CheckBox1 = o.CheckBox7 = true; });
    const Case cases[] = {
        {"all there", [] {}, kDaily, Outcome::Complete},
        {"a file below missing", [&] { fs::remove(dir / "dst/sub/b.txt"); }, kDaily, Outcome::FilesLeft,
         "sub\\b.txt"},
        {"a copy older than its source", [&] { age("dst/a.txt", -10s); }, kDaily, Outcome::FilesLeft,
         "a.txt"},
        {"the same time, another size",
         [&] {
             put("dst/a.txt", "other size");
             fs::last_write_time(dir / "dst/a.txt", fs::last_write_time(dir / "src/a.txt"));
         },
         kDaily, Outcome::FilesLeft, "a.txt"},
        {"a copy newer than its source, with /D", [&] { age("dst/a.txt", 3600s); }, kDaily,
         Outcome::Complete},
        // A copy cut short is newer than its source and never whole: XCOPY
        // with /D would pass over it for ever.
        {"a shorter copy newer than its source, with /D",
         [&] {
             put("dst/sub/b.txt", "be");
             age("dst/sub/b.txt", 3600s);
         },
         kDaily, Outcome::FilesLeft, "sub\\b.txt"},
        {"a hidden subfolder without /H is not asked for",
         [&] {
             put("src/.cache/c.txt", "cached");
             fs::remove_all(dir / "dst/.cache");
         },
         noHidden, Outcome::Complete},
        {"a hidden subfolder with /H is",
         [&] {
             put("src/.cache/c.txt", "cached");
             fs::remove_all(dir / "dst/.cache");
         },
         hiddenToo, Outcome::FilesLeft, ".cache\\c.txt"},
        {"a copy newer than its source, without /D", [&] { age("dst/a.txt", 3600s); }, noDate,
         Outcome::FilesLeft, "a.txt"},
        {"within FAT's two seconds", [&] { age("dst/a.txt", -1s); }, noDate, Outcome::Complete},
        {"without /S the subfolder is not asked for", [&] { fs::remove_all(dir / "dst/sub"); }, noSubfolders,
         Outcome::Complete},
        {"a hidden file without /H is not asked for", [&] { fs::remove(dir / "dst/.hidden"); }, kDaily,
         Outcome::Complete},
        {"a hidden file with /H is", [&] { fs::remove(dir / "dst/.hidden"); }, hiddenToo, Outcome::FilesLeft,
         ".hidden"},
        {"/U asks only for what the copy holds", [&] { fs::remove(dir / "dst/a.txt"); }, onlyThere,
         Outcome::Complete},
        {"/U: what it holds must be current", [&] { age("dst/a.txt", -10s); }, onlyThere, Outcome::FilesLeft,
         "a.txt"},
        {"a folder where the file should be",
         [&] {
             fs::remove(dir / "dst/a.txt");
             fs::create_directory(dir / "dst/a.txt");
         },
         kDaily, Outcome::FilesLeft, "a.txt"},
        {"/N: names made up cannot be matched", [&] { fs::remove_all(dir / "dst"); },
         with([](TCopyOptions& o) { o.CheckBox10 = true; }), Outcome::NotJudged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "dst");
        fs::remove_all(dir / "src/.cache");
        copyAll();
        c.arrange();
        const CopyCheck result = check(c.options);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.example, c.example);
    }
}

TEST_F(CopyCheckTest, ASingleFileAndAMissingSource)
{
    fs::create_directories(dir / "dst");
    EXPECT_EQ(check(kDaily, "src/a.txt").outcome, CopyCheck::Outcome::FilesLeft);
    fs::copy_file(dir / "src/a.txt", dir / "dst/a.txt");
    fs::last_write_time(dir / "dst/a.txt", fs::last_write_time(dir / "src/a.txt"));
    EXPECT_EQ(check(kDaily, "src/a.txt").outcome, CopyCheck::Outcome::Complete) << "copied into the folder";
    EXPECT_EQ(check(kDaily, "gone").outcome, CopyCheck::Outcome::SourceMissing);
    // Two files left count as two, the first named.
    fs::remove_all(dir / "dst");
    const CopyCheck none = check(kDaily);
    EXPECT_EQ(none.left, 2u);
    // A destination that is a file is the copy itself, not a folder to look into.
    fs::create_directories(dir / "one");
    fs::copy_file(dir / "src/a.txt", dir / "one/copy.txt");
    fs::last_write_time(dir / "one/copy.txt", fs::last_write_time(dir / "src/a.txt"));
    EXPECT_EQ(CheckCopy(input(kDaily, "src/a.txt", "one/copy.txt"), system).outcome,
              CopyCheck::Outcome::Complete);
}

TEST_F(CopyCheckTest, AFolderThatCannotBeListedIsNoCopy)
{
    copyAll();
    system.unlistable = (dir / "src/sub").string();
    const CopyCheck result = check(kDaily);
    EXPECT_EQ(result.outcome, CopyCheck::Outcome::FilesLeft);
    EXPECT_EQ(result.example, "sub");
}

// The run's own files (its log beside a plan that lies in the source) never
// count against the entry, however the path spells them; a file of the same
// name elsewhere in the source still does.
TEST_F(CopyCheckTest, TheRunsOwnFilesNeverCount)
{
    put("src/backup.log", "the log, written while XCOPY copies");
    put("src/sub/backup.log", "the user's own");
    copyAll();
    put("src/backup.log", "the log, written on after the copy");
    put("src/sub/backup.log", "changed after the copy too");
    CopyCheckInput in = input(kDaily);
    in.ownIds.push_back(*system.Id((dir / "src/./backup.log").string()));
    in.ownNames.push_back("BACKUP.LOG");
    const CopyCheck result = CheckCopy(in, system);
    EXPECT_EQ(result.left, 1u);
    EXPECT_EQ(result.example, "sub\\backup.log");
}

// A copy newer than its source and of another size: the run's own where it
// was written since the entry started (made to be copied again), anyone
// else's before (reported, left as it is). Where the entry was cut short, a
// copy of the whole size written since then is unfinished all the same.
TEST_F(CopyCheckTest, UnfinishedCopiesAreTheRunsOwnOnly)
{
    struct Case {
        const char* what;
        const char* bytes;          // the copy of a.txt
        std::chrono::seconds aged;  // its last write after its source's
        bool sinceEntry;            // written since the entry started
        bool cut;
        std::size_t unfinished;
        std::size_t foreign;
        bool afterCheck = false;  // dated later than the check
    };
    const Case cases[] = {
        {"cut short tonight", "to", 3600s, true, false, 1, 0},
        {"cut short tonight, its source also changed tonight", "to", 0s, true, false, 1, 0},
        {"the user's edit of the backup", "edited in the backup", 3600s, false, false, 0, 1},
        {"the whole size, the entry ended on its own", "top", 3600s, true, false, 0, 0},
        {"the whole size, the entry cut", "top", 3600s, true, true, 1, 0},
        {"the whole size, older than the entry", "top", 3600s, false, true, 0, 0},
        // Dated after the check: no run wrote it.
        {"another size, dated later than the check", "edited", 7200s, true, false, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "dst");
        copyAll();
        put("dst/a.txt", c.bytes);
        fs::last_write_time(dir / "dst/a.txt", fs::last_write_time(dir / "src/a.txt") + c.aged);
        const std::int64_t copyTime = system.Facts((dir / "dst/a.txt").string())->modified;
        CopyCheckInput in = input(kDaily);
        in.writtenSince = copyTime + (c.sinceEntry ? -600 : 600) * 10000000LL;
        in.writtenUntil = copyTime + (c.afterCheck ? -300 : 1200) * 10000000LL;
        in.cut = c.cut;
        const CopyCheck result = CheckCopy(in, system);
        EXPECT_EQ(result.unfinished.size(), c.unfinished);
        EXPECT_EQ(result.foreign, c.foreign);
        EXPECT_EQ(result.left, c.unfinished + c.foreign);
        if (c.unfinished) {
            EXPECT_EQ(result.unfinished[0].copy, (dir / "dst/a.txt").string());
        }
    }
}

TEST_F(CopyCheckTest, APatternTakesTheFilesItSurelyMatches)
{
    put("src/b.TXT", "bee");
    put("src/sub/c.txt", "sea");
    put("src/notes.txt1", "not a match");
    fs::create_directories(dir / "dst");
    for (const char* name : {"a.txt", "b.TXT"}) {
        fs::copy_file(dir / "src" / name, dir / "dst" / name);
        fs::last_write_time(dir / "dst" / name, fs::last_write_time(dir / "src" / name));
    }
    CopyCheckInput in = input(with([](TCopyOptions& o) { o.CheckBox1 = true; }));
    in.source.pattern = "*.txt";
    EXPECT_EQ(CheckCopy(in, system).outcome, CopyCheck::Outcome::Complete)
        << "without /S, the top folder only";
    in.options.CheckBox7 = true;
    // With /S, in every subfolder too: sub\b.txt and sub\c.txt.
    EXPECT_EQ(CheckCopy(in, system).left, 2u);
    // Where XCOPY looks cannot be told: judged by its exit code.
    in.source.followed = false;
    EXPECT_EQ(CheckCopy(in, system).outcome, CopyCheck::Outcome::NotJudged);
}

TEST(PathAsRun, ReadsAPathAsCmdHandsItToXcopy)
{
    const auto variables = [](std::string_view name) -> std::optional<std::string> {
        if (name == "USERPROFILE")
            return std::string("C:\\Users\\taro");
        return std::nullopt;
    };
    const std::pair<const char*, const char*> rows[] = {
        {"C:\\50%%off", "C:\\50%off"},
        {"%USERPROFILE%\\docs", "C:\\Users\\taro\\docs"},
        {"D:\\%NOTSET%x", "D:\\x"},  // cmd drops a variable that is not set
        {"%USERPROFILE%%USERPROFILE%", "C:\\Users\\taroC:\\Users\\taro"},
        {"%%USERPROFILE%%", "%USERPROFILE%"},
    };
    for (const auto& [line, run] : rows)
        EXPECT_EQ(PathAsRun(line, variables), run) << line;
}

#endif
