// The task's action started as the task scheduler starts it: the batch file
// reaches cmd as it is, whatever its path holds, and a run never waits for
// an answer nor fills the disk.

#include "platform/Text.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduledRun.h"
#include "script/CopyOptions.h"
#include "script/ScriptComposer.h"
#include "script/ScriptFile.h"
#include "support/TestSupport.h"
#include "windows/RoundTripPairs.h"
#include "windows/ScheduledAction.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace testsupport;

namespace {

class ScheduledAction : public ScheduledPlanTest {
protected:
    // A folder of `name` holding a source tree; its path.
    std::string sourceTree(const std::string& folder)
    {
        for (const char* sub : {"", "\\src", "\\src\\sub"})
            EXPECT_EQ(CreateDirectoryW(Wide(folder + sub).c_str(), nullptr), TRUE) << folder + sub;
        WriteFile(folder + "\\src\\a.txt", "alpha\r\n");
        WriteFile(folder + "\\src\\日記.txt", "diary");
        WriteFile(folder + "\\src\\sub\\b.txt", "beta");
        return folder + "\\src";
    }
};

}  // namespace

TEST_F(ScheduledAction, EveryCharacterOfThePathReachesCmd)
{
    // Folders and file names that Windows allows, each as the batch file's
    // folder and, in part, its name; the program itself in one of them too.
    const char* names[] = {
        "blank and more",
        "a&b",
        "caret^^and^",
        "bang!here!",
        "(brackets) [and] {braces}",
        "日本語のフォルダ",
        "ﾊﾝｶｸｶﾀｶﾅ",
        "semi;comma,equal=",
        "50%off",
        "%%",
        "a%b",
        "%HORUMINA_NO_SUCH_VARIABLE%",
        "'quote' `tick` @at #hash $dollar ~tilde +plus",
    };
    const std::string host = ScheduledRunHost();
    const std::string oddProgramFolder = At("prog & (x) 50%off ﾊﾝｶｸ ^!");
    ASSERT_EQ(CreateDirectoryW(Wide(oddProgramFolder).c_str(), nullptr), TRUE);
    const std::string oddHost = oddProgramFolder + "\\horumina.exe";
    ASSERT_EQ(CopyFileW(Wide(host).c_str(), Wide(oddHost).c_str(), FALSE), TRUE);

    // The program itself where this build has it (beside the suite, with
    // the DLLs it loads): its run mode comes before anything of its window.
    std::vector<std::string> programs = {host, oddHost};
    const std::string theProgram = UserProgramFolder() + "\\horumina.exe";
    if (Exists(theProgram))
        programs.push_back(theProgram);

    int mismatches = 0, runs = 0;
    for (const char* name : names) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::string& program = programs[p];
            ++runs;
            SCOPED_TRACE(std::string(name) + " run by " + program);
            const std::string folder = At(std::string(name) + (p == 0 ? "" : " " + std::to_string(p + 1)));
            const std::string source = sourceTree(folder);
            const std::string destination = folder + "\\dst\\copy";
            const std::string script =
                save(folder, std::string("backup ") + name, entry(source, destination));
            const ActionRun run = RunScheduledAction(script, program);
            const std::string log = FileBytes(horumina::ScheduleLogPath(script));
            const std::vector<std::string> differences =
                roundtrip::CompareTrees(TreeAt(source), TreeAt(destination));
            const bool same = differences.empty() && TreeAt(source).size() == 4;
            mismatches += !same || run.exitCode != 0;
            EXPECT_TRUE(run.finished) << run.problem;
            EXPECT_EQ(run.exitCode, 0u) << run.problem << log;
            EXPECT_TRUE(same) << (differences.empty() ? std::string() : differences.front()) << "\n" << log;
            EXPECT_TRUE(log.starts_with(horumina::ScheduleLogMarkerBytes())) << log;
            // XCOPY's own lines: the files it copied.
            EXPECT_NE(log.find("a.txt"), std::string::npos) << log;
            EXPECT_NE(log.find(Sjis("日記.txt")), std::string::npos) << log;
        }
    }
    std::printf("runs: %d (%zu programs), mismatches: %d\n", runs, programs.size(), mismatches);
}

TEST_F(ScheduledAction, NothingWaitsAndNothingFloods)
{
    const std::string source = sourceTree(At("tree"));
    horumina::TCopyOptions noY = horumina::TCopyOptions::AtStart();
    noY.CheckBox1 = false;  // no /D: the copy that is there is met again
    horumina::TCopyOptions pause = horumina::TCopyOptions::AtStart();
    pause.CheckBox11 = true;
    ASSERT_EQ(CreateDirectoryW(Wide(At("over")).c_str(), nullptr), TRUE);
    WriteFile(At("over\\a.txt"), "older");

    // Starting the program, cmd and XCOPY takes seconds under wine on a busy
    // machine: a plan that must end at once is measured against the same
    // plan without its question.
    struct Case {
        const char* what;
        std::string script;
        std::string without;  // the plan without the question; "" for one that is stopped
    };
    const Case cases[] = {
        {"PAUSE after the copy", entry(source, At("paused"), pause), entry(source, At("not paused"))},
        {"SET /P", "SET /P ANSWER=続けますか? \r\nECHO [%ANSWER%]\r\n", "ECHO []\r\n"},
        // XCOPY's own question, answered from nothing, again and again.
        {"a file into a folder not there yet", entry(source + "\\a.txt", At("new\\folder")), ""},
        // Overwriting is not asked in a scheduled run (COPYCMD=/Y), unless
        // the entry says /-Y itself.
        {"overwriting without /Y", entry(source + "\\a.txt", At("over"), noY), "ECHO []\r\n"},
        {"overwriting with /-Y written by hand",
         "XCOPY \"" + source + "\\a.txt\" \"" + At("over") + "\" /-Y\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script = save(root, "q", c.script);
        const ActionRun run = RunScheduledAction(script, ScheduledRunHost(), 60000);
        const std::string log = FileBytes(horumina::ScheduleLogPath(script));
        std::printf("%-36s %6.2f s, log %8zu bytes, result 0x%lX\n", c.what, run.seconds, log.size(),
                    static_cast<unsigned long>(run.exitCode));
        ASSERT_TRUE(run.finished) << run.problem;
        EXPECT_LE(log.size(), horumina::kScheduleLogCapBytes);
        EXPECT_TRUE(log.starts_with(horumina::ScheduleLogMarkerBytes())) << log;
        if (c.without.empty()) {
            EXPECT_EQ(run.exitCode, horumina::kScheduledRunStopped) << log.substr(0, 2000);
            EXPECT_NE(log.find(Sjis("止めました")), std::string::npos) << log.substr(log.size() - 500);
            EXPECT_LT(run.seconds, 30.0);
        } else {
            const ActionRun plain = RunScheduledAction(save(root, "plain", c.without), ScheduledRunHost());
            std::printf("%-36s %6.2f s without it\n", "", plain.seconds);
            EXPECT_EQ(run.exitCode, 0u) << log;
            EXPECT_LT(run.seconds - plain.seconds, 1.5) << log;
        }
    }
    EXPECT_EQ(FileBytes(At("over\\a.txt")), "alpha\r\n") << "the older copy was replaced without a question";
}

// A week as a user has it: the same plan, run by the program's run mode as
// the task runs it, night after night, each night's copy and result checked.
TEST_F(ScheduledAction, NightAfterNightTheCopyStaysCurrent)
{
    for (const char* sub :
         {"week", "week\\src", "week\\src\\docs", "week\\src\\docs\\old", "week\\src\\photos"})
        ASSERT_EQ(CreateDirectoryW(Wide(At(sub)).c_str(), nullptr), TRUE) << sub;
    WriteFile(At("week\\src\\docs\\a.txt"), "first");
    WriteFile(At("week\\src\\docs\\old\\b.txt"), "beta");
    WriteFile(At("week\\src\\photos\\p.jpg"), "photo");
    const std::string plan = save(At("week"), "plan",
                                  entry(At("week\\src\\docs"), At("week\\copy\\docs")) +
                                      entry(At("week\\src\\photos"), At("week\\copy\\photos")));
    const auto night = [&](const char* what) {
        const ActionRun run = RunScheduledAction(plan, ScheduledRunHost(), 120000);
        const std::string log = FileBytes(horumina::ScheduleLogPath(plan));
        std::printf("%-40s %6.2f s, result %lu\n", what, run.seconds,
                    static_cast<unsigned long>(run.exitCode));
        EXPECT_TRUE(run.finished) << what << ": " << run.problem;
        return std::make_pair(run.exitCode, log);
    };

    auto [first, log1] = night("1: the first copy");
    EXPECT_EQ(first, 0u) << log1;
    EXPECT_EQ(roundtrip::CompareTrees(TreeAt(At("week\\src\\docs")), TreeAt(At("week\\copy\\docs"))),
              std::vector<std::string>());
    EXPECT_NE(log1.find(Sjis("2 件すべて成功しました")), std::string::npos) << log1;

    // A file changed: newer than its copy, so /D copies it, over the older one.
    Sleep(2100);  // past the two seconds of FAT's clock that the check allows
    WriteFile(At("week\\src\\docs\\a.txt"), "changed on the second day");
    auto [second, log2] = night("2: a file changed");
    EXPECT_EQ(second, 0u) << log2;
    EXPECT_EQ(FileBytes(At("week\\copy\\docs\\a.txt")), "changed on the second day") << log2;
    EXPECT_EQ(log2.find("Overwrite"), std::string::npos) << log2;

    // A file added, and the second entry's source folder removed.
    WriteFile(At("week\\src\\docs\\new.txt"), "added");
    ASSERT_TRUE(DeleteFileW(Wide(At("week\\src\\photos\\p.jpg")).c_str()));
    ASSERT_TRUE(RemoveDirectoryW(Wide(At("week\\src\\photos")).c_str()));
    auto [third, log3] = night("3: one added, a source folder gone");
    EXPECT_GE(third, 2u) << "a failed entry makes the run a failure: " << log3;
    EXPECT_EQ(FileBytes(At("week\\copy\\docs\\new.txt")), "added");
    EXPECT_NE(log3.find(Sjis("失敗 2 行目")), std::string::npos) << log3;
    EXPECT_NE(log3.find(Sjis("2 件中 1 件が失敗しました")), std::string::npos) << log3;
    EXPECT_EQ(log3.find(Sjis("失敗 1 行目")), std::string::npos) << log3;

    // The drive of a destination missing: XCOPY with /C ends with 0, and
    // still nothing was copied.
    const std::string noDrive =
        save(At("week"), "nodrive", entry(At("week\\src\\docs"), "Q:\\nodrive\\docs"));
    const ActionRun run = RunScheduledAction(noDrive, ScheduledRunHost(), 120000);
    const std::string log4 = FileBytes(horumina::ScheduleLogPath(noDrive));
    std::printf("%-40s %6.2f s, result %lu\n", "4: the destination's drive missing", run.seconds,
                static_cast<unsigned long>(run.exitCode));
    EXPECT_EQ(run.exitCode, horumina::kScheduledRunFilesLeft) << log4;
    EXPECT_NE(log4.find(Sjis("1 件中 1 件が失敗しました")), std::string::npos) << log4;
}

// One source backed up to two places: the second entry prints only names
// that the first printed already, and is progress all the same.
TEST_F(ScheduledAction, OneSourceToTwoDestinationsRunsToTheEnd)
{
    const std::string source = At("many");
    ASSERT_EQ(CreateDirectoryW(Wide(source).c_str(), nullptr), TRUE);
    for (int folder = 0; folder < 50; ++folder) {
        const std::string sub = source + "\\folder-" + std::to_string(folder);
        ASSERT_EQ(CreateDirectoryW(Wide(sub).c_str(), nullptr), TRUE);
        for (int file = 0; file < 50; ++file)
            WriteFile(sub + "\\a-file-with-a-name-of-some-length-" + std::to_string(file) + ".txt", "x");
    }
    const std::string plan = save(root, "two", entry(source, At("first")) + entry(source, At("second")));
    const ActionRun run = RunScheduledAction(plan, ScheduledRunHost(), 600000);
    const std::string log = FileBytes(horumina::ScheduleLogPath(plan));
    std::printf("2 x 2,500 files: %.1f s, result %lu, log %zu bytes\n", run.seconds,
                static_cast<unsigned long>(run.exitCode), log.size());
    ASSERT_TRUE(run.finished) << run.problem;
    EXPECT_EQ(run.exitCode, 0u) << log.substr(log.size() - std::min<std::size_t>(log.size(), 2000));
    const roundtrip::Tree tree = TreeAt(source);
    EXPECT_EQ(roundtrip::CompareTrees(tree, TreeAt(At("first"))).size(), 0u);
    EXPECT_EQ(roundtrip::CompareTrees(tree, TreeAt(At("second"))).size(), 0u);
}

// A task runs its plan in the user's name: a plan that another account can
// change never runs, and the log and the result say why. The same plan in a
// folder of the user's own runs.
TEST_F(ScheduledAction, APlanThatOthersMayChangeNeverRuns)
{
    const std::string source = sourceTree(At("own"));
    ASSERT_EQ(CreateDirectoryW(Wide(At("shared")).c_str(), nullptr), TRUE);
    const std::string shared = save(At("shared"), "plan", entry(source, At("copy")));
    ASSERT_TRUE(OpenToEveryone(At("shared")));

    const ActionRun refused = RunScheduledAction(shared, ScheduledRunHost(), 60000);
    // Nothing is written in the folder it refused; the details are in a log
    // of the user's own folder.
    EXPECT_FALSE(Exists(horumina::ScheduleLogPath(shared)));
    const std::string log = PrivateLogOf(shared);
    EXPECT_TRUE(refused.finished) << refused.problem;
    EXPECT_EQ(refused.exitCode, horumina::kScheduledRunNotStarted) << log;
    EXPECT_FALSE(IsFolder(At("copy"))) << "the plan ran";
    EXPECT_NE(log.find(Sjis(At("shared") + " は ")), std::string::npos) << log;
    EXPECT_NE(log.find("Everyone"), std::string::npos) << log;
    EXPECT_NE(log.find(Sjis("実行しませんでした")), std::string::npos) << log;

    const std::string own = save(At("own"), "plan", entry(source, At("copy")));
    const ActionRun run = RunScheduledAction(own, ScheduledRunHost(), 60000);
    EXPECT_EQ(run.exitCode, 0u) << FileBytes(horumina::ScheduleLogPath(own));
    EXPECT_EQ(roundtrip::CompareTrees(TreeAt(source), TreeAt(At("copy"))), std::vector<std::string>());
}
