// A scheduled run never waits and never floods: stand-in plans run by sh
// (there is no cmd here) under the run's watch. The same watch runs cmd on
// Windows (tests/windows/ScheduledRunWin32Test.cpp).
#ifndef _WIN32

#include "platform/Platform.h"
#include "script/ScheduleLog.h"
#include "script/ScheduledRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using namespace horumina;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The log's own lines are in code page 932, as XCOPY's.
std::string sjis(std::string_view utf8)
{
    return platform::EncodeCp932(utf8).bytes;
}

class ScheduledRunTest : public testsupport::FreshFolderTest {
protected:
    std::string plan(const std::string& body)
    {
        const std::string path = (dir / "plan.bat").string();
        testsupport::WriteFile(path, body);
        return path;
    }

    std::string log() const { return testsupport::FileBytes((dir / "plan.log").string()); }

    RunReport run(const std::string& path, RunLimits limits)
    {
        const auto started = std::chrono::steady_clock::now();
        RunReport report = RunScheduledPlan(path, limits);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return report;
    }

    static RunLimits small()
    {
        RunLimits limits;
        limits.logCapBytes = 256 << 10;
        limits.timeLimit = 20s;
        limits.afterExit = 300ms;
        return limits;
    }

    double seconds = 0;
};

}  // namespace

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
    run(plan("echo again\n"), small());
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
    const std::size_t cut = text.find(sjis("ホルミナ: ログが 4 MiB に達したため"));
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
