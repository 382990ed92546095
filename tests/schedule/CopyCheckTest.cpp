// Whether an entry left its copy whole, judged from the two trees: a source
// of a file at the top, one in a subfolder and a hidden one, against copies
// made to fit each case.
#ifndef _WIN32

#include "platform/Files.h"
#include "schedule/CopyCheck.h"
#include "script/XcopyLine.h"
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

    CopyCheck check(const TCopyOptions& options, const std::string& source = "src")
    {
        return CheckCopy((dir / source).string(), (dir / "dst").string(), options);
    }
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
