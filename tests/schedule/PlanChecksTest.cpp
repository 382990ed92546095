// What may run unattended: the plans 予約 refuses and why, the log's name,
// the program's own place, and the scheduler where the system has none.

#include "errors/Errors.h"
#include "schedule/PlanChecks.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduleTexts.h"
#include "schedule/TaskXml.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace horumina;
namespace fs = std::filesystem;

TEST(ScheduleLogPath, BesideTheBatchFile)
{
    EXPECT_EQ(ScheduleLogPath("C:\\data\\backup.bat"), "C:\\data\\backup.log");
    EXPECT_EQ(ScheduleLogPath("C:\\data\\BACKUP.BAT"), "C:\\data\\BACKUP.log");
    EXPECT_EQ(ScheduleLogPath("C:\\a.bat\\毎晩.bat"), "C:\\a.bat\\毎晩.log");
}

TEST(VariableInPath, OnlyANameOfAVariableIsRefused)
{
    testsupport::ScopedEnvironment env;
    env.Set("HORUMINA_TEST_VARIABLE", "elsewhere");
    env.Set("HORUMINA_TEST_UNSET", std::nullopt);
    struct Case {
        const char* path;
        std::optional<std::string> variable;
    };
    const Case cases[] = {
        {"C:\\%HORUMINA_TEST_VARIABLE%\\backup.bat", "HORUMINA_TEST_VARIABLE"},
        {"C:\\%horumina_test_variable%\\backup.bat", "horumina_test_variable"},
        // After a "%" that starts no variable, the next "%" may start one.
        {"C:\\50%\\HORUMINA_TEST_VARIABLE%\\x.bat", std::nullopt},
        {"C:\\a%b\\%HORUMINA_TEST_VARIABLE%.bat", "HORUMINA_TEST_VARIABLE"},
        {"C:\\x%y%HORUMINA_TEST_VARIABLE%z.bat", "HORUMINA_TEST_VARIABLE"},
        {"C:\\a%b\\backup.bat", std::nullopt},
        {"C:\\50%off\\backup.bat", std::nullopt},
        {"C:\\%%\\backup.bat", std::nullopt},
        {"C:\\%HORUMINA_TEST_UNSET%\\backup.bat", std::nullopt},
        // cmd's own, in no environment: cmd puts their values in when it
        // reads the path on the task's command line.
        {"C:\\e%ERRORLEVEL%\\plan.bat", "ERRORLEVEL"},
        {"C:\\%cd%\\plan.bat", "cd"},
        {"C:\\%DATE%.bat", "DATE"},
        {"C:\\%TIME%.bat", "TIME"},
        {"C:\\%Random%.bat", "Random"},
        {"C:\\%CMDEXTVERSION%.bat", "CMDEXTVERSION"},
        {"C:\\%CMDCMDLINE%.bat", "CMDCMDLINE"},
        {"C:\\%HIGHESTNUMANODENUMBER%.bat", "HIGHESTNUMANODENUMBER"},
        {"C:\\%__CD__%.bat", "__CD__"},
        {"C:\\%__APPDIR__%.bat", "__APPDIR__"},
        {"C:\\%=C:%\\plan.bat", "=C:"},
        {"C:\\%=ExitCode%\\plan.bat", "=ExitCode"},
        // A part of a value, as cmd cuts or changes it.
        {"C:\\%CD:~0,2%\\plan.bat", "CD:~0,2"},
        {"C:\\%HORUMINA_TEST_VARIABLE:else=x%\\plan.bat", "HORUMINA_TEST_VARIABLE:else=x"},
        {"C:\\%CDX%\\plan.bat", std::nullopt},
        {"C:\\%ERRORLEVEL\\plan.bat", std::nullopt},
        {"C:\\%HORUMINA_TEST_UNSET:~1%\\plan.bat", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VariableInPath(c.path), c.variable) << c.path;
}

class CheckSchedulablePlanTest : public testsupport::FreshFolderTest {
protected:
    // A plan saved as the window saves it; its path.
    std::string plan(const std::string& name, const std::string& text)
    {
        const std::string path = testsupport::Join(root, name);
        testsupport::WriteFile(path, text);
        return path;
    }

    std::string refusal(const std::string& path)
    {
        return testsupport::ErrorText<ESchedulePlanError>([&] { CheckSchedulablePlan(path); });
    }
};

TEST_F(CheckSchedulablePlanTest, AcceptsAPlanThatNeverAsks)
{
    const std::string path = plan("ok.bat",
                                  "XCOPY \"C:\\data\" \"D:\\backup\" /D /C /Y /S /I\r\n"
                                  "PAUSE\r\n"
                                  "REM xcopy a b /p\r\n");
    EXPECT_EQ(refusal(path), "(no error)");
}

// Which XCOPY waits, wherever cmd starts it, is BatchCommandsTest's; here,
// what the refusal names.
TEST_F(CheckSchedulablePlanTest, RefusesAnEntryThatWaitsForSomeone)
{
    struct Case {
        const char* lines;  // after a first line "@ECHO OFF"
        const char* named;  // what the message quotes
        const char* waitSwitch;
    };
    const Case cases[] = {
        {"XCOPY \"C:\\data\" \"D:\\backup\" /D /C /P /S /I", "2 行目の項目「C:\\data  --->  D:\\backup」",
         "(/P)"},
        {"xcopy C:\\data D:\\backup /s/p", "2 行目の項目「xcopy C:\\data D:\\backup /s/p」", "(/P)"},
        {"  @XCOPY.EXE \"C:\\a /p\" D:\\b /P", "「  @XCOPY.EXE \"C:\\a /p\" D:\\b /P」", "(/P)"},
        {"xcopy a b /w", "2 行目の項目「xcopy a b /w」", "(/W)"},
        // A line continued by "^": the line where the command starts.
        {"xcopy a b ^\r\n/p", "2 行目の項目「xcopy a b ^」", "(/P)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string path = plan("asks.bat", std::string("@ECHO OFF\r\n") + c.lines + "\r\n");
        EXPECT_NE(refusal(path).find(c.named), std::string::npos) << refusal(path);
        EXPECT_NE(refusal(path).find(c.waitSwitch), std::string::npos);
    }
    // A file that the window would not open is searched all the same.
    EXPECT_NE(refusal(plan("lf.bat", "@echo off\nxcopy a b /s /p\n")).find("2 行目"), std::string::npos);
    // "/P" inside a quoted path is a name, not a switch.
    EXPECT_EQ(refusal(plan("quiet.bat", "XCOPY \"C:\\a /p\" \"D:\\b\" /S\r\nREM xcopy a b /p\r\n")),
              "(no error)");
}

TEST_F(CheckSchedulablePlanTest, RefusesAPathTheSchedulerWouldReadAsAnother)
{
    testsupport::ScopedEnvironment env;
    env.Set("HORUMINA_TEST_VARIABLE", "elsewhere");
    fs::create_directories(dir / "%HORUMINA_TEST_VARIABLE%");
    const std::string path = plan("%HORUMINA_TEST_VARIABLE%\\x.bat", "XCOPY \"a\" \"b\"\r\n");
    EXPECT_NE(refusal(path).find("%HORUMINA_TEST_VARIABLE%"), std::string::npos) << refusal(path);
}

TEST_F(CheckSchedulablePlanTest, RefusesAFolderLongerThanATaskHolds)
{
    // The folder's length in UTF-16 units; one character past U+FFFF is two.
    const std::size_t base = Utf16Length(root) + 1;
    ASSERT_LT(base + 20, kWorkingFolderLimit);
    const auto folderOf = [&](std::size_t units, bool wide) {
        std::string name = wide ? "\xF0\xA0\x80\x8B" : "";  // U+2000B
        name += std::string(units - base - (wide ? 2 : 0), 'f');
        fs::create_directories(testsupport::FromPathText(testsupport::Join(root, name)));
        return name;
    };
    struct Case {
        std::size_t units;
        bool wide;
        bool refused;
    };
    // cmd cannot stand in a folder of 259 or 260 characters, though a task holds them.
    const Case cases[] = {{kWorkingFolderLimit, false, false},
                          {kWorkingFolderLimit + 1, false, true},
                          {kWorkingFolderLimit + 2, false, true},
                          {kWorkingFolderLimit, true, false},
                          {kWorkingFolderLimit + 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + (c.wide ? " with a wide character" : ""));
        const std::string folder = folderOf(c.units, c.wide);
        const std::string path = plan(folder + "/x.bat", "XCOPY \"a\" \"b\"\r\n");
        if (!c.refused) {
            EXPECT_EQ(refusal(path), "(no error)");
            continue;
        }
        EXPECT_NE(refusal(path).find(testsupport::Join(root, folder)), std::string::npos) << refusal(path);
        EXPECT_NE(refusal(path).find("258 文字"), std::string::npos) << refusal(path);
    }
}

TEST_F(CheckSchedulablePlanTest, NeverTakesALogItDidNotMake)
{
    const std::string path = plan("nightly.bat", "XCOPY \"a\" \"b\"\r\n");
    const std::string log = testsupport::Join(root, "nightly.log");
    EXPECT_EQ(refusal(path), "(no error)") << "no log yet";

    testsupport::WriteFile(log, ScheduleLogMarkerBytes() + " 2026/12/13 22:00:00\r\n...");
    EXPECT_EQ(refusal(path), "(no error)") << "a log of an earlier run";

    testsupport::WriteFile(log, "notes\r\n" + ScheduleLogMarkerBytes() + " 2026/12/13 22:00:00\r\n");
    EXPECT_NE(refusal(path).find(log), std::string::npos) << "the mark only counts first in the file";

    testsupport::WriteFile(log, "the user's own notes\r\n");
    EXPECT_NE(refusal(path).find(log), std::string::npos) << refusal(path);
    EXPECT_EQ(testsupport::FileBytes(log), "the user's own notes\r\n");

    fs::remove(testsupport::FromPathText(log));
    fs::create_directory(testsupport::FromPathText(log));
    EXPECT_NE(refusal(path).find(log), std::string::npos) << "a folder of that name";
}

TEST_F(CheckSchedulablePlanTest, RefusesAFileThatIsNotThere)
{
    // The same words as the window's refusal before its dialog opens.
    const std::string missing = At("missing.bat");
    EXPECT_EQ(refusal(missing),
              EScheduleNotSavedError(EScheduleNotSavedError::Reason::NoFile, missing).what());
    EXPECT_NE(refusal(missing).find("missing.bat"), std::string::npos);
    EXPECT_NE(refusal(plan("notes.txt", "XCOPY \"a\" \"b\"\r\n")).find("notes.txt"), std::string::npos);
}

TEST(EScheduleError, AWarningIsNoFailureButSaysWhatWillNotHappen)
{
    // SCHED_S_SOME_TRIGGERS_FAILED: registered, but not every trigger will start it.
    const std::string warned =
        EScheduleError(0x0004131Bu, "some of the task's triggers will never start it.").what();
    EXPECT_TRUE(warned.starts_with("タスクは登録しましたが")) << warned;
    EXPECT_NE(warned.find("some of the task's triggers will never start it. (0x0004131B)"), std::string::npos)
        << warned;
    const std::string failed = EScheduleError(0x80041315u, "").what();
    EXPECT_EQ(failed, "タスク スケジューラの操作に失敗しました。\nエラー 0x80041315");
}

TEST(SystemTaskScheduler, WhereTheSystemHasNoneEveryCallSaysSo)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has a task scheduler (the Windows suites ask it)";
#else
    const auto scheduler = SystemTaskScheduler();
    ASSERT_TRUE(scheduler);
    EXPECT_FALSE(scheduler->Available());
    // The tooltip's words, from each call that a window could still make.
    const std::vector<std::function<void()> > calls = {
        [&] { scheduler->Find("/tmp/x.bat"); },
        [&] { scheduler->Register("/tmp/x.bat", TSchedule{}); },
        [&] { scheduler->Remove("/tmp/x.bat"); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(testsupport::ErrorText<EScheduleError>(call), ScheduleUnavailableHint());
#endif
}

TEST(RefuseTemporaryProgram, OnlyAProgramInsideTheTemporaryFolder)
{
    std::string folder = fs::temp_directory_path().string();
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    const fs::path temp(folder);
    const std::string unpacked = (temp / "Temp1_horumina-0.0.0.3-win64.zip" / "horumina.exe").string();
    const std::string message =
        testsupport::ErrorText<ETemporaryProgramError>([&] { RefuseTemporaryProgram(unpacked); });
    EXPECT_NE(message.find(unpacked), std::string::npos) << message;
    EXPECT_NE(message.find("展開した horumina.exe を起動してから予約してください"), std::string::npos)
        << message;
    // The folder itself, one beside it whose name only starts alike, and any
    // other place are no zip viewer's.
    for (const std::string& path :
         {folder, folder + "2" + "/horumina.exe", (temp.parent_path() / "horumina.exe").string()}) {
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(RefuseTemporaryProgram(path));
    }
}
