// A scheduled run never waits and never floods, and its verdict is true:
// stand-in plans run by sh (there is no cmd here) under the run's watch,
// through the run's system with the suite's stand-ins in it. The same run
// meets cmd on Windows (tests/windows/ScheduledActionTest.cpp).
#ifndef _WIN32

#include "platform/Text.h"
#include "schedule/PlanChecks.h"
#include "schedule/RunMode.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduledRun.h"
#include "support/StandInRunSystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "schedule/RunFixtures.h"

using namespace horumina;
using namespace runfixture;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST_F(ScheduledRunTest, KeepsTheOutputAndEndsWithTheExitCode)
{
    const RunReport report = run(plan("echo copied one\necho copied two >&2\nexit 3\n"), small());
    EXPECT_EQ(report.end, ScheduledRunEnd::Exited);
    EXPECT_EQ(report.result, 3u);
    const std::string text = log();
    EXPECT_TRUE(text.starts_with(ScheduleLogMarkerBytes())) << text;
    EXPECT_NE(text.find("copied one\ncopied two\n"), std::string::npos) << text;
    EXPECT_NE(text.find(sjis("終了コード 3")), std::string::npos)
        << "the last line, in code page 932: " << text;
    // The next run replaces it.
    run(plan("printf 'again\\n'\n"), small());
    EXPECT_EQ(log().find("copied one"), std::string::npos);
}

TEST_F(ScheduledRunTest, NothingWaitsForAnAnswer)
{
    // Standard input is the null device: a question read from it ends at once.
    const RunReport report = run(plan("read answer\necho \"answer [$answer]\"\n"), small());
    EXPECT_EQ(report.end, ScheduledRunEnd::Exited);
    EXPECT_LT(seconds, 1.0);
    EXPECT_NE(log().find("answer []"), std::string::npos);
}

TEST_F(ScheduledRunTest, AQuestionAskedAgainAndAgainIsStopped)
{
    const char* loops[] = {
        "while :; do echo 'Overwrite D:\\b\\a.txt (Yes/No/All)?'; done\n",
        // Without a line break, as a question waits on its own line.
        "while :; do printf 'Does D:\\b\\a.txt specify a file name (F = file, D = directory)? '; done\n",
        // After a line or two of real progress.
        "echo first.txt\necho second.txt\nwhile :; do echo '?'; echo 'Yes/No'; done\n",
    };
    for (const char* body : loops) {
        SCOPED_TRACE(body);
        const RunReport report = run(plan(body), small());
        EXPECT_EQ(report.end, ScheduledRunEnd::Repeating);
        EXPECT_EQ(report.result, kScheduledRunStopped);
        EXPECT_LT(seconds, 3.0);
        EXPECT_LE(log().size(), small().logCapBytes);
        EXPECT_NE(log().find(sjis("止めました")), std::string::npos);
    }
}

TEST_F(ScheduledRunTest, OutputThatNeverRepeatsFillsTheLogOnlyToItsCap)
{
    RunLimits limits = small();
    limits.timeLimit = 1500ms;
    const RunReport report =
        run(plan("i=0\nwhile :; do i=$((i+1)); echo \"D:\\\\data\\\\file$i.txt\"; done\n"), limits);
    EXPECT_EQ(report.end, ScheduledRunEnd::TimeLimit);
    EXPECT_EQ(report.result, kScheduledRunStopped);
    EXPECT_GT(report.outputBytes, limits.logCapBytes) << "the run went on past the log's cap";
    const std::string text = log();
    EXPECT_LE(text.size(), limits.logCapBytes);
    EXPECT_NE(text.find(sjis("ここから先の出力はログに書いていません")), std::string::npos);
    EXPECT_NE(text.find(sjis("制限時間")), std::string::npos);
    EXPECT_LT(seconds, 3.0);
}

// The log's own lines each start a line of their own, wherever the output
// stopped: at the cut and at the end.
TEST_F(ScheduledRunTest, TheProgramsLinesStartLinesOfTheirOwn)
{
    // Cut at the real cap, whose figure the line states.
    RunLimits limits = small();
    limits.logCapBytes = kScheduleLogCapBytes;
    run(plan("i=0\nwhile [ $i -lt 200000 ]; do printf 'D:\\\\data\\\\file%d.txt ' $i; i=$((i+1)); done\n"),
        limits);
    std::string text = log();
    const std::size_t cut = text.find(sjis("ホルミナ: ログが 4 MB に達したため"));
    ASSERT_NE(cut, std::string::npos) << text.substr(text.size() - std::min<std::size_t>(text.size(), 400));
    EXPECT_EQ(text.substr(cut - 2, 2), "\r\n");

    run(plan("printf 'no line break'\nexit 0\n"), small());
    text = log();
    EXPECT_NE(text.find("no line break\r\n" + sjis("ホルミナ: ")), std::string::npos) << text;
}

// A line that had not come before is progress: the output that repeats
// itself counts again from there.
TEST_F(ScheduledRunTest, ANewLineStartsTheRepeatCountAfresh)
{
    RunLimits limits = small();
    limits.repeatBytes = 16 << 10;
    // Ten stretches of the same line, each under the limit, all of them over it.
    const RunReport report = run(plan("i=0\nwhile [ $i -lt 10 ]; do j=0\n"
                                      "  while [ $j -lt 500 ]; do echo 'the same line'; j=$((j+1)); done\n"
                                      "  echo \"new line $i\"; i=$((i+1))\ndone\n"),
                                 limits);
    EXPECT_EQ(report.end, ScheduledRunEnd::Exited);
}

// The task's last result for a run stopped and one not started, as the
// README gives them to the user.
TEST(ScheduledRunResult, TheCodesTheUserIsTold)
{
    EXPECT_EQ(kScheduledRunStopped, 254u);
    EXPECT_EQ(kScheduledRunNotStarted, 255u);
    EXPECT_EQ(kScheduledRunFilesLeft, 253u);
    EXPECT_EQ(kScheduledRunLogIncomplete, 252u);
}

TEST_F(ScheduledRunTest, SilenceIsNoFaultButTheTimeLimitIs)
{
    RunLimits limits = small();
    limits.timeLimit = 3s;
    EXPECT_EQ(run(plan("sleep 1\necho done\n"), limits).end, ScheduledRunEnd::Exited);
    limits.timeLimit = 500ms;
    EXPECT_EQ(run(plan("sleep 30\n"), limits).end, ScheduledRunEnd::TimeLimit);
    EXPECT_LT(seconds, 2.0);
}

TEST_F(ScheduledRunTest, WhatThePlanLeftRunningEndsWithIt)
{
    const std::string witness = (dir / "still-running").string();
    const RunReport report =
        run(plan("(sleep 2; echo late > '" + witness + "') &\necho started\nexit 0\n"), small());
    EXPECT_EQ(report.end, ScheduledRunEnd::Exited);
    EXPECT_EQ(report.result, 0u);
    EXPECT_LT(seconds, 1.5);
    std::this_thread::sleep_for(2500ms);
    EXPECT_FALSE(fs::exists(witness)) << "the process the plan started outlived the run";
}

TEST_F(ScheduledRunTest, APlanThatMayNotRunIsNotRun)
{
    const std::string witness = (dir / "ran").string();
    const std::string asks = plan("touch '" + witness + "'\r\nxcopy a b /s/p\r\n");
    RunReport report = run(asks, small());
    EXPECT_EQ(report.end, ScheduledRunEnd::Refused);
    EXPECT_EQ(report.result, kScheduledRunNotStarted);
    EXPECT_NE(log().find("(/P)"), std::string::npos);
    EXPECT_FALSE(fs::exists(witness));

    // A log that is not ours is neither replaced nor run beside.
    const std::string ok = plan("touch '" + witness + "'\n");
    testsupport::WriteFile((dir / "plan.log").string(), "notes of my own\n");
    report = run(ok, small());
    EXPECT_EQ(report.result, kScheduledRunNotStarted);
    EXPECT_FALSE(report.logWritten);
    EXPECT_EQ(log(), "notes of my own\n");
    EXPECT_FALSE(fs::exists(witness));
}

TEST_F(EntryRunTest, WorkingBackupsRunToTheirEnd)
{
    // Each of these prints far more than the repeat limit of lines that an
    // earlier entry printed already: all of it is progress.
    struct Case {
        const char* what;
        std::function<std::vector<std::pair<std::string, std::string>>()> pairs;
    };
    RunLimits limits = small();
    limits.timeLimit = 240s;
    // Far less than the count line printed again by all the entries below.
    limits.repeatBytes = 2 << 10;
    const std::string src = folderWith("src", 200);
    const std::string same = folderWith("same", 200, "same.txt");
    const Case cases[] = {
        {"one source to two drives",
         [&] {
             return std::vector<std::pair<std::string, std::string>>{{src, root + "/copy1"},
                                                                     {src, root + "/copy2"}};
         }},
        {"a folder inside an earlier entry's source",
         [&] {
             return std::vector<std::pair<std::string, std::string>>{{src, root + "/copy3"},
                                                                     {src + "/d1", root + "/copy4"}};
         }},
        {"every folder holds a same.txt",
         [&] {
             return std::vector<std::pair<std::string, std::string>>{{same, root + "/copy5"},
                                                                     {same, root + "/copy6"}};
         }},
        {"100 entries that each print the same count line",
         [&] {
             std::vector<std::pair<std::string, std::string>> many;
             const std::string one = folderWith("one", 1);
             for (int i = 0; i < 100; ++i)
                 many.push_back({one, root + "/many/" + std::to_string(i)});
             return many;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pairs = c.pairs();
        const RunReport report = runEntries(windowPlan(pairs), limits);
        EXPECT_EQ(report.end, ScheduledRunEnd::Exited);
        EXPECT_TRUE(report.entryByEntry);
        EXPECT_EQ(report.result, 0u);
        EXPECT_EQ(report.failed, 0u);
        ASSERT_EQ(report.entries.size(), pairs.size());
        EXPECT_TRUE(fs::exists(pairs.back().second)) << "the last entry ran";
        EXPECT_NE(log().find(sjis("件すべて成功しました")), std::string::npos) << log().substr(0, 2000);
    }
    EXPECT_TRUE(notices.empty()) << "a run that succeeded says nothing";
}

// One stuck entry ends only itself: it is stopped, the entries after it
// run, and the night is a failure that names it.
TEST_F(EntryRunTest, NobodyAnswersAndAQuestionStopsOnlyThatEntry)
{
    const std::string src = folderWith("src", 3);
    const std::string asks = folderWith("ask", 1);
    const RunReport report =
        runEntries(windowPlan({{src, root + "/c1"}, {asks, root + "/c2"}, {src, root + "/c3"}}));
    EXPECT_NE(log().find("COPYCMD=[/Y]"), std::string::npos) << "XCOPY is told to overwrite without asking";
    EXPECT_EQ(report.end, ScheduledRunEnd::Exited);
    EXPECT_EQ(report.result, kScheduledRunStopped);
    ASSERT_EQ(report.entries.size(), 3u);
    EXPECT_TRUE(report.entries[0].failure.empty());
    EXPECT_FALSE(report.entries[1].failure.empty());
    EXPECT_TRUE(report.entries[2].failure.empty()) << report.entries[2].failure;
    EXPECT_TRUE(fs::exists(root + "/c3/d0/file-2.txt")) << "the entry after the stuck one ran";
    EXPECT_EQ(report.failed, 1u);
    const std::string text = log();
    EXPECT_LE(text.size(), small().logCapBytes);
    EXPECT_NE(text.find(sjis("ホルミナ: 失敗 2 行目 " + asks + "  --->  " + root + "/c2 : 同じ出力を")),
              std::string::npos)
        << text.substr(text.size() - std::min<std::size_t>(text.size(), 3000));
    EXPECT_NE(text.find(sjis("3 件中 1 件が失敗しました")), std::string::npos);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].openOnClick, (dir / "plan.log").string());
    EXPECT_NE(notices[0].text.find("2 行目"), std::string::npos) << notices[0].text;
}

TEST_F(EntryRunTest, EveryEntrysFailureIsToldAndTheWorstIsTheResult)
{
    const std::string src = folderWith("src", 4);
    const std::string quiet = folderWith("quiet", 2);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> pairs;
        std::uint32_t result;
        std::size_t failed;
        const char* why;  // in the failed entry's line
    };
    const Case cases[] = {
        {"the first source gone, the last copies",
         {{root + "/gone", root + "/c1"}, {src, root + "/c2"}},
         4,
         1,
         "送り側が見つかりません (終了コード 4)"},
        {"exit 0 yet nothing copied",
         {{src, root + "/c3"}, {quiet, root + "/c4"}},
         kScheduledRunFilesLeft,
         1,
         "2 個のファイルがコピーされていません"},
        {"both",
         {{quiet, root + "/c5"}, {root + "/gone", root + "/c6"}},
         kScheduledRunFilesLeft,
         2,
         "2 件中 2 件が失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices.clear();
        const RunReport report = runEntries(windowPlan(c.pairs));
        EXPECT_EQ(report.end, ScheduledRunEnd::Exited);
        EXPECT_EQ(report.result, c.result);
        EXPECT_EQ(report.failed, c.failed);
        const std::string text = log();
        EXPECT_NE(text.find(sjis(c.why)), std::string::npos) << text;
        EXPECT_NE(text.find(sjis("件が失敗しました")), std::string::npos);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].title, "ホルミナ");
        EXPECT_NE(notices[0].text.find("plan.bat"), std::string::npos) << notices[0].text;
        EXPECT_NE(notices[0].text.find("件が失敗しました"), std::string::npos) << notices[0].text;
        // What the 予約 dialog shows beside the last result.
        EXPECT_EQ(LastRunTotals((dir / "plan.bat").string()),
                  std::to_string(c.pairs.size()) + " 件中 " + std::to_string(c.failed) + " 件が失敗しました");
    }
    runEntries(windowPlan({{src, root + "/c7"}}));
    EXPECT_EQ(LastRunTotals((dir / "plan.bat").string()), "1 件すべて成功しました");
    // A plan run as one file has no totals; nor has a line of its output that mimics them.
    run(plan("printf 'ホルミナ: 1 件すべて成功しました\\r\\n'\n"), small());
    EXPECT_EQ(LastRunTotals((dir / "plan.bat").string()), std::nullopt);
}

TEST_F(EntryRunTest, ASecondNightCopiesWhatChanged)
{
    const std::string src = folderWith("src", 3);
    const std::string plan = windowPlan({{src, root + "/copy"}});
    ASSERT_EQ(runEntries(plan).result, 0u);
    const fs::path changed = fs::path(src) / "d0" / "file-1.txt";
    testsupport::WriteFile(changed.string(), "changed on the second day");
    fs::last_write_time(changed, fs::last_write_time(changed) + std::chrono::hours(1));
    const fs::path added = fs::path(src) / "d0" / "new.txt";
    testsupport::WriteFile(added.string(), "new");
    EXPECT_EQ(runEntries(plan).result, 0u);
    EXPECT_EQ(testsupport::FileBytes(root + "/copy/d0/file-1.txt"), "changed on the second day");
    EXPECT_EQ(testsupport::FileBytes(root + "/copy/d0/new.txt"), "new");
    EXPECT_TRUE(notices.empty());
}

TEST_F(ScheduledRunTest, APlanOfOtherLinesRunsAsOneFileAndSaysSo)
{
    // What each XCOPY prints is judged afresh where cmd shows the next one:
    // two commands that print the same 100 KiB are no loop.
    std::string body = "i=0\n";
    for (const char* copy : {"1", "2"})
        body += std::string("echo 'C:\\plans>XCOPY \"C:\\src\" \"D:\\copy") + copy +
                "\" /D'\nwhile [ $i -lt 2000 ]; do echo \"C:\\src\\some\\long\\folder\\name\\file$i.txt\"; "
                "i=$((i+1)); done\ni=0\n";
    RunLimits limits = small();
    limits.repeatBytes = 64 << 10;
    const RunReport report = run(plan(body), limits);
    EXPECT_EQ(report.end, ScheduledRunEnd::Exited);
    EXPECT_FALSE(report.entryByEntry);
    EXPECT_NE(log().find(sjis("最後のコマンドの終了コードだけです")), std::string::npos);
}

TEST_F(ScheduledRunTest, TheLogOfTheUsersIsNeverOpenedWhateverElseIsWrong)
{
    // A plan that is gone, one that asks: refused for that reason too, and
    // still the user's file under the log's name stays as it is, also
    // through a link to it.
    const std::string mine = (dir / "mine.txt").string();
    testsupport::WriteFile(mine, "notes of my own\n");
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"the plan deleted after 予約", [&] { fs::remove(dir / "plan.bat"); }},
        {"a /P added by hand", [&] { plan("XCOPY \"a\" \"b\" /P\r\n"); }},
    };
    for (const bool link : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (link ? ", the log a link" : ""));
            fs::remove(dir / "plan.log");
            if (link)
                fs::create_symlink(mine, dir / "plan.log");
            else
                testsupport::WriteFile((dir / "plan.log").string(), "notes of my own\n");
            c.make();
            system.notices.clear();
            const RunReport report = RunScheduledPlan((dir / "plan.bat").string(), system, small());
            ASSERT_EQ(system.notices.size(), 1u) << "a run refused reaches the user too";
            EXPECT_NE(system.notices[0].openOnClick, (dir / "plan.log").string()) << "never the user's file";
            EXPECT_EQ(report.end, ScheduledRunEnd::Refused);
            EXPECT_EQ(report.result, kScheduledRunNotStarted);
            EXPECT_FALSE(report.logWritten);
            EXPECT_EQ(log(), "notes of my own\n");
            EXPECT_EQ(testsupport::FileBytes(mine), "notes of my own\n");
        }
    }
}

TEST_F(ScheduledRunTest, TheCapIsKeptToTheCharacterAndTheByte)
{
    RunLimits limits = small();
    limits.logCapBytes = 8 << 10;
    const std::size_t room = limits.logCapBytes - std::min(kScheduleLogTailBytes, limits.logCapBytes / 2);
    // "あ" in code page 932 is two bytes: with an odd number of bytes before
    // it, the cap falls inside one of them.
    for (const char* first : {"x", "xy"}) {
        SCOPED_TRACE(first);
        run(plan(std::string("printf '") + first + "'\nwhile :; do printf '\\202\\240'; done\n"), limits);
        const std::string text = log();
        const std::size_t cut = text.find("\r\n" + sjis("ホルミナ: ログが"));
        ASSERT_NE(cut, std::string::npos) << "the note of what was left out";
        // Every byte before the note reads as whole characters.
        EXPECT_TRUE(platform::DecodeCp932(text.substr(0, cut)).ok);
        EXPECT_LE(text.size(), limits.logCapBytes);
        EXPECT_LE(cut, room);
    }
}

TEST_F(ScheduledRunTest, OutputThatEndsExactlyAtTheCapStillGetsItsNote)
{
    RunLimits limits = small();
    limits.logCapBytes = 8 << 10;
    limits.timeLimit = 5s;
    // The first line of the log, then output to the last byte the log takes,
    // then more in a later write.
    const std::size_t room = limits.logCapBytes - std::min(kScheduleLogTailBytes, limits.logCapBytes / 2);
    const std::string path = plan("");
    RunScheduledPlan(path, system, limits);
    const std::string headLine = log().substr(0, log().find("\r\n") + 2);
    const std::size_t fill = room - headLine.size();
    testsupport::WriteFile(
        path, "head -c " + std::to_string(fill) + " /dev/zero | tr '\\0' x\nsleep 0.5\necho more\n");
    const RunReport report = run(path, limits);
    EXPECT_EQ(report.end, ScheduledRunEnd::Exited);
    EXPECT_NE(log().find(sjis("ここから先の出力はログに書いていません")), std::string::npos) << log().size();
}

TEST_F(ScheduledRunTest, ALogThatCannotBeWrittenWholeIsAFailure)
{
    // A full disk, as the process's file size limit makes it: writes past it
    // fail (EFBIG once SIGXFSZ is ignored).
    const std::string path =
        plan("i=0\nwhile [ $i -lt 300 ]; do echo \"line $i of a run's output\"; i=$((i+1)); done\n");
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small_{2000, saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small_);
    const RunReport report = run(path, small());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_FALSE(report.logComplete);
    EXPECT_EQ(report.result, kScheduledRunLogIncomplete);
}

TEST(ScheduledRunFromCommandLine, OnlyTheRunSwitchRuns)
{
    char program[] = "horumina";
    char file[] = "C:\\x.bat";
    char runSwitch[] = "--scheduled-run";
    char* plain[] = {program, file, nullptr};
    EXPECT_EQ(ScheduledRunFromCommandLine(2, plain), std::nullopt);
    char* none[] = {program, nullptr};
    EXPECT_EQ(ScheduledRunFromCommandLine(1, none), std::nullopt);
    char* bare[] = {program, runSwitch, nullptr};
    EXPECT_EQ(ScheduledRunFromCommandLine(2, bare), static_cast<int>(kScheduledRunNotStarted));
}

#endif
