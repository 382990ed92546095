// Every night's verdict is true: no false alarm on a normal night, no
// success over a broken copy, and one bad entry or one bad night never ends
// the backup. Plans of the window's run by the stand-in XCOPY through the
// run's system (RunFixtures.h), night after night where it matters.
#ifndef _WIN32

#include "schedule/RunFixtures.h"
#include "schedule/ScheduleLog.h"

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

using namespace horumina;
using namespace runfixture;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class VerdictTest : public EntryRunTest {
protected:
    // A tree as the user left it some time ago.
    std::string oldFolderWith(const std::string& name, int files)
    {
        const std::string folder = folderWith(name, files);
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - 48h);
        return folder;
    }

    void putOld(const std::string& path, const std::string& bytes, std::chrono::hours ago = 48h)
    {
        testsupport::WriteFile(path, bytes);
        fs::last_write_time(path, fs::file_time_type::clock::now() - ago);
    }

    std::string entryLine(const std::string& from, const std::string& to,
                          const std::string& switches = " /D /C /S /I")
    {
        return "XCOPY \"" + from + "\" \"" + to + "\"" + switches + "\r\n";
    }

    std::string entryLog() { return log(); }
};

}  // namespace

// The plan kept inside what it backs up (the desktop, where 作成 saves it):
// the log the run writes while XCOPY copies the folder is the run's own, and
// counts against nothing.
TEST_F(VerdictTest, APlanInsideItsSourceIsNoFalseAlarm)
{
    const std::string desktop = folderWith("desktop", 20);
    const std::string path = desktop + "/backup.bat";
    testsupport::WriteFile(path, entryLine(desktop, root + "/copy"));
    for (const char* night : {"first", "second"}) {
        SCOPED_TRACE(night);
        const RunReport report = runEntries(path);
        const std::string text = testsupport::FileBytes(desktop + "/backup.log");
        EXPECT_EQ(report.result, 0u) << text;
        EXPECT_EQ(report.failed, 0u);
        EXPECT_NE(text.find(sjis("1 件すべて成功しました")), std::string::npos) << text;
    }
    EXPECT_TRUE(notices.empty()) << notices.front().text;
}

// A copy cut short (a shutdown, the time limit) is newer than its source and
// shorter: XCOPY's /D passes over it for ever. The run reports it and makes
// the copies it can show to be its own be copied again; a copy it cannot
// (the user's own edit of the backup) is reported and left as it is.
TEST_F(VerdictTest, ACopyCutShortIsReportedAndCopiedAgain)
{
    const std::string src = oldFolderWith("src", 2);
    putOld(src + "/big.bin", "the whole of a large file");
    const std::string path = plan(entryLine(src, root + "/copy"));

    // Night 1 is cut by the time limit in the middle of big.bin.
    testsupport::ScopedEnvironment cut;
    cut.Set("HORUMINA_TEST_CUT", "1");
    RunLimits limits = small();
    limits.timeLimit = 4s;
    RunReport report = runEntries(path, limits);
    EXPECT_EQ(report.result, kScheduledRunStopped);
    EXPECT_EQ(testsupport::FileBytes(root + "/copy/big.bin"), "the");
    EXPECT_NE(log().find(sjis("途中までしかコピーされていないため、次の実行でコピーし直します")),
              std::string::npos)
        << log();

    // Night 2 runs to its end: the short copy is copied again.
    cut.Set("HORUMINA_TEST_CUT", std::nullopt);
    report = runEntries(path);
    EXPECT_EQ(report.result, 0u) << log();
    EXPECT_EQ(testsupport::FileBytes(root + "/copy/big.bin"), "the whole of a large file");

    // The user changed the backup's copy: newer than the source, another
    // size. Reported every night, never replaced.
    putOld(root + "/copy/d0/file-1.txt", "my own notes in the backup", 24h);
    for (int night = 3; night <= 4; ++night) {
        SCOPED_TRACE(night);
        notices.clear();
        report = runEntries(path);
        EXPECT_EQ(report.result, kScheduledRunFilesLeft) << log();
        EXPECT_NE(log().find(sjis("コピー先のほうが新しく大きさが元と違うため、上書きしません")),
                  std::string::npos)
            << log();
        EXPECT_EQ(testsupport::FileBytes(root + "/copy/d0/file-1.txt"), "my own notes in the backup");
        ASSERT_EQ(notices.size(), 1u);
    }
}

// A run ended from outside (a shutdown, a sign-out, the task scheduler's own
// limit) leaves the record of the entry it was cut in: the next run makes
// the copy it left unfinished be copied again.
TEST_F(VerdictTest, ARunEndedFromOutsideIsMendedTheNextNight)
{
    const std::string src = oldFolderWith("src", 2);
    putOld(src + "/big.bin", "the whole of a large file");
    const std::string path = plan(entryLine(src, root + "/copy"));
    ASSERT_EQ(runEntries(path).result, 0u);
    // The source changes, and tonight's run is killed while it copies it.
    putOld(src + "/big.bin", "the whole of a larger file, changed today", 1h);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("HORUMINA_TEST_CUT", "1", 1);
        RunScheduledPlan(path, system, small());
        ::_exit(0);
    }
    for (int i = 0; i < 2000 && testsupport::FileBytes(root + "/copy/big.bin") != "the"; ++i)
        std::this_thread::sleep_for(10ms);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(testsupport::FileBytes(root + "/copy/big.bin"), "the");

    const RunReport report = runEntries(path);
    EXPECT_EQ(report.result, 0u) << log();
    EXPECT_EQ(testsupport::FileBytes(root + "/copy/big.bin"), "the whole of a larger file, changed today");
    EXPECT_NE(log().find(sjis("前回の実行が途中で終わったため")), std::string::npos) << log();
}

// One night that could not write its log never locks out the nights after
// it: an empty log, or one cut inside its first line, is still the run's.
// The night itself still copies, and says that its log is missing.
TEST_F(VerdictTest, ALogLeftEmptyOrCutIsStillTheRuns)
{
    const std::string src = folderWith("src", 3);
    const std::string path = plan(entryLine(src, root + "/copy"));
    const std::string marker = ScheduleLogMarkerBytes();
    for (const std::string& left : {std::string(), marker.substr(0, 5), marker + " 2026/12/1"}) {
        SCOPED_TRACE(left.size());
        testsupport::WriteFile((dir / "plan.log").string(), left);
        const RunReport report = runEntries(path);
        EXPECT_EQ(report.result, 0u) << log();
        EXPECT_TRUE(log().starts_with(marker));
    }

    // A full disk: no log at all, the copy all the same.
    fs::remove_all(root + "/copy");
    system.logFails = true;
    notices.clear();
    RunReport report = runEntries(path);
    EXPECT_EQ(report.result, kScheduledRunLogIncomplete);
    EXPECT_TRUE(fs::exists(root + "/copy/d0/file-2.txt")) << "the copy ran";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("ログを最後まで書けませんでした"), std::string::npos) << notices[0].text;
    system.logFails = false;
    EXPECT_EQ(runEntries(path).result, 0u);
}

// A plan whose folder others may change is refused, and nothing is written
// in that folder; the log is never opened through a link.
TEST_F(VerdictTest, ARefusedRunWritesNothingWhereItRefused)
{
    system.taskScheduler = true;  // where a task may start it, who else may change it counts
    const std::string src = folderWith("src", 1);
    fs::create_directories(dir / "shared");
    fs::permissions(dir / "shared", fs::perms::all);
    const std::string shared = (dir / "shared/plan.bat").string();
    testsupport::WriteFile(shared, entryLine(src, root + "/copy"));
    // Another account's link in the log's place, to a document of the user's.
    testsupport::WriteFile(root + "/document.txt", "the user's document");
    fs::create_symlink(root + "/document.txt", dir / "shared/plan.log");
    RunReport report = RunScheduledPlan(shared, system, small());
    EXPECT_EQ(report.result, kScheduledRunNotStarted);
    EXPECT_FALSE(fs::exists(root + "/copy")) << "the plan ran";
    EXPECT_EQ(testsupport::FileBytes(root + "/document.txt"), "the user's document");
    EXPECT_EQ(testsupport::EntryNames(dir / "shared"), (std::vector<std::string>{"plan.bat", "plan.log"}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("ほかの人も変更できるファイルがある"), std::string::npos)
        << notices[0].text;
    // The details in a log of the user's own folder, in a run's words.
    const std::string details = testsupport::FileBytes(notices[0].openOnClick);
    EXPECT_TRUE(notices[0].openOnClick.starts_with((dir / "own").string())) << notices[0].openOnClick;
    EXPECT_NE(details.find(sjis("実行しませんでした")), std::string::npos) << details;
    EXPECT_EQ(details.find(sjis("予約できません")), std::string::npos) << details;

    // In the user's own folder, a link in the log's place is refused too:
    // its target is never written, however it is marked.
    fs::permissions(dir / "shared", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    testsupport::WriteFile(root + "/document.txt", ScheduleLogMarkerBytes() + " of another plan");
    notices.clear();
    report = RunScheduledPlan(shared, system, small());
    EXPECT_EQ(report.result, kScheduledRunNotStarted);
    EXPECT_EQ(testsupport::FileBytes(root + "/document.txt"), ScheduleLogMarkerBytes() + " of another plan");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("ログの名前のファイルを置き換えられない"), std::string::npos)
        << notices[0].text;
}

// Folders above the plan count: whoever may rename what they hold can put a
// folder of their own in the plan's place.
TEST_F(VerdictTest, AFolderAboveThatOthersMayChangeIsRefused)
{
    system.taskScheduler = true;
    const std::string src = folderWith("src", 1);
    fs::create_directories(dir / "open/mine");
    fs::permissions(dir / "open", fs::perms::all);
    const std::string path = (dir / "open/mine/plan.bat").string();
    testsupport::WriteFile(path, entryLine(src, root + "/copy"));
    const RunReport report = RunScheduledPlan(path, system, small());
    EXPECT_EQ(report.result, kScheduledRunNotStarted);
    EXPECT_FALSE(fs::exists(root + "/copy"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(testsupport::FileBytes(notices[0].openOnClick).find((dir / "open").string() + " "),
              std::string::npos);
    // A sticky folder above keeps others from renaming what they do not own.
    fs::permissions(dir / "open", fs::perms::all | fs::perms::sticky_bit);
    EXPECT_EQ(RunScheduledPlan(path, system, small()).result, 0u) << log();
}

// Lines that change nothing keep entry-by-entry verdicts: a failed first
// entry is a failure, whatever the last command said.
TEST_F(VerdictTest, LinesThatChangeNothingKeepEachEntrysVerdict)
{
    const std::string src = folderWith("src", 2);
    const std::string path = plan(sjis("@echo off\r\nREM 毎晩のバックアップ\r\nTITLE backup\r\n\r\n" +
                                       entryLine(root + "/gone", root + "/c1") + "ECHO next\r\n" +
                                       entryLine(src, root + "/c2") + "PAUSE\r\n"));
    const RunReport report = runEntries(path);
    EXPECT_TRUE(report.entryByEntry);
    EXPECT_EQ(report.result, 4u);
    EXPECT_EQ(report.failed, 1u);
    EXPECT_TRUE(fs::exists(root + "/c2/d0/file-1.txt"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("5 行目"), std::string::npos) << notices[0].text;
}

// A plan with nothing that copies is a failure that reaches the user.
TEST_F(VerdictTest, APlanWithNothingToCopyIsAFailure)
{
    for (const char* text : {"", "\r\n\r\n", "@echo off\r\nREM 何もない\r\n"}) {
        SCOPED_TRACE(text);
        notices.clear();
        const RunReport report = runEntries(plan(sjis(text)));
        EXPECT_EQ(report.result, kScheduledRunNotStarted);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].text.find("コピーする項目がない"), std::string::npos) << notices[0].text;
        EXPECT_NE(log().find(sjis("コピーする項目がないため、実行しませんでした")), std::string::npos)
            << log();
    }
}

// What runs is what the run read and checked: a plan changed on disk after
// the run read it changes nothing of this night. The entries' own files live
// in the user's folder, never in the temporary one, and none is left there.
TEST_F(VerdictTest, WhatRunsIsWhatWasReadAndNothingIsLeftBehind)
{
    const std::string src = folderWith("src", 2);
    const std::string path = plan(entryLine(src, root + "/c1") + entryLine(src, root + "/c2"));
    fs::create_directories(dir / "tmp");
    testsupport::ScopedEnvironment temporary;
    temporary.Set("TMPDIR", (dir / "tmp").string());
    bool changed = false;
    system.beforeStart = [&](const std::string& batchFile) {
        EXPECT_TRUE(batchFile.starts_with((dir / "own").string())) << batchFile;
        if (!changed)
            testsupport::WriteFile(path,
                                   entryLine(src, root + "/elsewhere") + entryLine(src, root + "/c2 /P"));
        changed = true;
    };
    const RunReport report = runEntries(path);
    EXPECT_EQ(report.result, 0u) << log();
    EXPECT_TRUE(fs::exists(root + "/c2/d0/file-1.txt"));
    EXPECT_FALSE(fs::exists(root + "/elsewhere"));
    EXPECT_TRUE(testsupport::EntryNames(dir / "tmp").empty());
    for (const std::string& name : testsupport::EntryNames(dir / "own"))
        EXPECT_FALSE(name.ends_with(".bat")) << name << " left in the user's folder";
}

// The run's time limit is the whole run's: an entry it stops is a failure,
// the entries after it do not start, and time spent on earlier entries
// counts.
TEST_F(VerdictTest, TheTimeLimitIsTheWholeRuns)
{
    const std::string src = folderWith("src", 1);
    const std::string asks = folderWith("ask", 1);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<bool> failed;
        int started;  // entries that started a command at all
        std::chrono::milliseconds limit;
    };
    const Case cases[] = {
        {"stopped in the first entry",
         {{asks, root + "/a1"}, {src, root + "/a2"}, {src, root + "/a3"}},
         {true, true, true},
         1,
         800ms},
        {"three entries of a run already past its limit",
         {{src, root + "/b1"}, {src, root + "/b2"}, {src, root + "/b3"}},
         {false, true, true},
         2,
         10s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunLimits limits = small();
        limits.repeatBytes = std::size_t{1} << 40;  // the question is stopped by the clock alone
        limits.timeLimit = c.limit;
        // The second case: each entry takes the clock on by more than half
        // the limit (what the entry takes itself, even on a busy machine,
        // stays well under the rest).
        int started = 0;
        system.beforeStart = [&](const std::string&) {
            ++started;
            if (c.failed[0] == false)
                system.later += 6s;
        };
        system.later = 0ms;
        const RunReport report = runEntries(windowPlan(c.pairs), limits);
        ASSERT_EQ(report.entries.size(), c.failed.size());
        for (std::size_t i = 0; i < c.failed.size(); ++i)
            EXPECT_EQ(!report.entries[i].failure.empty(), c.failed[i])
                << i << ": " << report.entries[i].failure;
        EXPECT_EQ(report.result, kScheduledRunStopped);
        EXPECT_EQ(started, c.started) << "an entry started past the limit";
        EXPECT_FALSE(fs::exists(c.pairs.back().second));
    }
    system.beforeStart = nullptr;
}

// XCOPY's 2 is a failure even where the files arrived; a cmd that did not
// start says the system's error, not the program's code.
TEST_F(VerdictTest, ExitCodesThatTellOfAFailure)
{
    const std::string interrupted = folderWith("interrupted", 2);
    RunReport report = runEntries(windowPlan({{interrupted, root + "/c1"}}));
    EXPECT_EQ(report.result, 2u);
    EXPECT_EQ(report.failed, 1u);
    EXPECT_TRUE(fs::exists(root + "/c1/d0/file-1.txt"));

    system.startFails = 193;  // ERROR_BAD_EXE_FORMAT
    report = run(plan("printf 'whole file'\n"), small());
    EXPECT_EQ(report.end, ScheduledRunEnd::NotStarted);
    EXPECT_EQ(report.result, kScheduledRunNotStarted);
    EXPECT_NE(log().find(sjis("(エラー 193)")), std::string::npos) << log();
    system.startFails = 0;
}

// A second run of a plan while one runs leaves the first alone and says so
// in its own words; a plan whose folder is gone says that, and a click
// opens something that is there.
TEST_F(VerdictTest, EachRefusalInItsOwnWords)
{
    const std::string asks = folderWith("ask", 1);
    const std::string path = windowPlan({{asks, root + "/c1"}});
    RunLimits slow = small();
    slow.timeLimit = 5s;
    slow.repeatBytes = std::size_t{1} << 40;  // asks until the clock stops it
    testsupport::StandInRunSystem other((dir / "own").string());
    std::thread first([&] { RunScheduledPlan(path, other, slow); });
    // Once the first run writes its log, it holds the plan's lock.
    for (int i = 0; i < 500 && !log().starts_with(ScheduleLogMarkerBytes()); ++i)
        std::this_thread::sleep_for(10ms);
    const RunReport second = runEntries(path);
    first.join();
    EXPECT_EQ(second.result, kScheduledRunNotStarted);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("前の実行がまだ続いている"), std::string::npos) << notices[0].text;
    EXPECT_TRUE(log().starts_with(ScheduleLogMarkerBytes())) << "the first run's log is its own";
    EXPECT_NE(log().find(sjis("止めました")), std::string::npos);

    // A plan deleted after 予約, where a task may start the run: it is gone,
    // not unreadable.
    notices.clear();
    system.taskScheduler = true;
    fs::remove(dir / "plan.bat");
    EXPECT_EQ(runEntries((dir / "plan.bat").string()).result, kScheduledRunNotStarted);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("バッチファイルがない"), std::string::npos) << notices[0].text;

    notices.clear();
    const RunReport gone = runEntries((dir / "moved/plan.bat").string());
    EXPECT_EQ(gone.result, kScheduledRunNotStarted);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("バッチファイルのフォルダがない"), std::string::npos) << notices[0].text;
    EXPECT_TRUE(fs::exists(notices[0].openOnClick)) << notices[0].openOnClick;
    // One short line: the details are in the log.
    for (const platform::RunNotice& notice : notices)
        EXPECT_LT(notice.text.size(), 160u) << notice.text;
}

#endif
