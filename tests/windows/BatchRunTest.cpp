// The batch file that the plain operations write, run by the system's own
// cmd.exe: the files must arrive where the script says. Every run copies into
// fresh folders, because XCOPY without /Y asks before it overwrites a newer
// source's older copy, and a question nobody answers would never end.

#include "platform/Files.h"
#include "script/CopyOptions.h"
#include "script/ScriptComposer.h"
#include "script/ScriptFile.h"
#include "support/TestSupport.h"
#include "windows/CmdRun.h"

#include <windows.h>

#include <cstdlib>

using namespace testsupport;

namespace {

// Writes the script as "作成" does: composed path, Shift-JIS bytes, replace.
std::string SaveScript(const std::string& folder, const std::string& name, const std::string& scriptText)
{
    const std::string path = horumina::ComposeScriptPath(folder, name);
    horumina::WriteScriptFile(path, horumina::ScriptFileBytes(scriptText));
    return path;
}

class BatchRun : public FreshFolderTest {
protected:
    // One press of "選択決定" with the options as they are at start:
    // /D /C /S /I, and no PAUSE, so the script runs through on its own.
    void Add(const std::string& source, const std::string& destination)
    {
        horumina::AddBackupEntry(script, summary, source, destination, horumina::TCopyOptions::AtStart());
    }

    std::string script, summary;
};

}  // namespace

TEST_F(BatchRun, TheWrittenScriptCopiesEveryPair)
{
    for (const char* folder : {"src", "src\\data", "src\\data\\sub", "src\\my docs", "dst", "dst\\files"})
        ASSERT_EQ(horumina::platform::CreateDirectoryOneLevel(At(folder)), 0);
    WriteFile(At("src\\data\\a.txt"), "alpha\r\n");
    WriteFile(At("src\\data\\sub\\b.txt"), "beta\r\n");
    WriteFile(At("src\\report.xls"), "report");
    WriteFile(At("src\\my docs\\note 1.txt"), "note");

    Add(At("src\\data"), At("dst\\data"));         // a folder into a new folder
    Add(At("src\\report.xls"), At("dst\\files"));  // a file into the folder picked in the tree
    Add(At("src\\my docs"), At("dst\\back up"));   // blanks on both sides
    ASSERT_EQ(script.find("PAUSE"), std::string::npos);
    SaveScript(root, "backup", script);

    const CmdRun run = RunBatchFile(root, "backup.bat");
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(FileBytes(At("dst\\data\\a.txt")), "alpha\r\n") << run.output;
    EXPECT_EQ(FileBytes(At("dst\\data\\sub\\b.txt")), "beta\r\n") << run.output;
    EXPECT_EQ(FileBytes(At("dst\\files\\report.xls")), "report") << run.output;
    EXPECT_EQ(FileBytes(At("dst\\back up\\note 1.txt")), "note") << run.output;

    // The same backup again: /D finds nothing newer, copies nothing and asks
    // nothing, so a double-click on an unchanged source returns at once.
    const CmdRun again = RunBatchFile(root, "backup.bat");
    ASSERT_TRUE(again.finished) << again.output;
    EXPECT_EQ(again.exitCode, 0u) << again.output;
    EXPECT_EQ(FileBytes(At("dst\\data\\a.txt")), "alpha\r\n");
}

// The batch file holds Shift-JIS, so only a system whose code page is 932
// reads its Japanese paths right: a Japanese Windows, or wine in a Japanese
// locale (CTest runs this with ja_JP.UTF-8 and requires it).
TEST_F(BatchRun, JapaneseNamesArriveThroughCodePage932)
{
    if (GetACP() != 932) {
        if (std::getenv("HORUMINA_REQUIRE_CP932"))
            FAIL() << "the system code page is " << GetACP() << ", not 932: is the ja_JP.UTF-8 locale there?";
        GTEST_SKIP() << "needs a system whose code page is 932";
    }
    for (const char* folder : {"元データ", "元データ\\日記", "保存先"})
        ASSERT_EQ(horumina::platform::CreateDirectoryOneLevel(At(folder)), 0);
    WriteFile(At("元データ\\日記\\二〇二四年.txt"), "diary");
    WriteFile(At("元データ\\報告書ー①.xls"), "report");

    Add(At("元データ\\日記"), At("保存先\\日記"));
    Add(At("元データ\\報告書ー①.xls"), At("保存先"));
    SaveScript(root, "バックアップ", script);

    const CmdRun run = RunBatchFile(root, "バックアップ.bat");
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(FileBytes(At("保存先\\日記\\二〇二四年.txt")), "diary") << run.output;
    EXPECT_EQ(FileBytes(At("保存先\\報告書ー①.xls")), "report") << run.output;
}

// A drive root as the destination puts its backslash right before the
// closing quote, and as the script folder gives two backslashes in a row.
TEST_F(BatchRun, ADriveRootWorksAsDestinationAndAsScriptFolder)
{
    // Under wine C:\ lies in the prefix, inside the build folder. Windows
    // proper gets a drive letter of its own for a fresh folder.
    ASSERT_EQ(horumina::platform::CreateDirectoryOneLevel(At("src")), 0);
    ASSERT_EQ(horumina::platform::CreateDirectoryOneLevel(At("drive")), 0);
    std::string drive = "C:\\";
    wchar_t letter = 0;
    if (!UnderWine()) {
        for (wchar_t l = L'Z'; l > L'D' && !letter; --l)
            if (!(GetLogicalDrives() & (1u << (l - L'A'))))
                letter = l;
        ASSERT_NE(letter, 0) << "no free drive letter";
        const std::wstring device{letter, L':'};
        ASSERT_TRUE(DefineDosDeviceW(0, device.c_str(), Wide(At("drive")).c_str()));
        drive = Utf8(device) + "\\";
    }
    const std::string unique =
        "horumina-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
    WriteFile(At("src\\" + unique + ".xls"), "report");

    Add(At("src\\" + unique + ".xls"), drive);
    const std::string scriptPath = SaveScript(drive, unique, script);
    EXPECT_EQ(scriptPath, drive + "\\" + unique + ".bat");

    const CmdRun run = RunBatchFile(drive, unique + ".bat");
    const std::string copied = drive + unique + ".xls";
    const std::string arrived = FileBytes(copied);
    const bool scriptThere = Exists(drive + unique + ".bat");
    DeleteFileW(Wide(drive + unique + ".bat").c_str());
    if (UnderWine())
        DeleteFileW(Wide(copied).c_str());
    else
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, std::wstring{letter, L':'}.c_str(), nullptr);

    EXPECT_TRUE(scriptThere);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(arrived, "report") << run.output;
}

// cmd reads "%" as the start of a variable: a folder named "50%off" is copied
// only because its "%" goes in doubled, and a "%NAME%" reference typed by the
// user is expanded where the file runs.
TEST_F(BatchRun, PercentSignsReachCmdAsTheUserMeantThem)
{
    for (const char* folder : {"src", "src\\50%off", "src\\%HORUMINA_NOT_SET%", "src\\plain", "dst"})
        ASSERT_EQ(horumina::platform::CreateDirectoryOneLevel(At(folder)), 0);
    WriteFile(At("src\\50%off\\a.txt"), "alpha");
    WriteFile(At("src\\%HORUMINA_NOT_SET%\\b.txt"), "beta");
    WriteFile(At("src\\plain\\c.txt"), "gamma");
    // wine's cmd reads the "%" of a value again, which Windows' does not:
    // the value holds none.
    ASSERT_TRUE(SetEnvironmentVariableW(L"HORUMINA_RUN_SOURCE", Wide(At("src\\plain")).c_str()));

    Add(At("src\\50%off"), At("dst\\50%off"));
    Add(At("src\\%HORUMINA_NOT_SET%"), At("dst\\named"));  // exists: a name, not a reference
    Add("%HORUMINA_RUN_SOURCE%", At("dst\\referenced"));
    SaveScript(root, "backup", script);

    const CmdRun run = RunBatchFile(root, "backup.bat");
    SetEnvironmentVariableW(L"HORUMINA_RUN_SOURCE", nullptr);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(FileBytes(At("dst\\50%off\\a.txt")), "alpha") << script << run.output;
    EXPECT_EQ(FileBytes(At("dst\\named\\b.txt")), "beta") << script << run.output;
    EXPECT_EQ(FileBytes(At("dst\\referenced\\c.txt")), "gamma") << script << run.output;
}
