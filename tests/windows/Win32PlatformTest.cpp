// The Win32 side of the platform layer against the system itself (here: wine).
// Nothing is mocked: every code and every file comes from Windows' own calls.

#include "errors/Errors.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Launch.h"
#include "platform/Program.h"
#include "script/ScriptFile.h"
#include "script/TrialRun.h"
#include "support/TestSupport.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace testsupport;

namespace {

class Win32Directory : public FreshFolderTest {};
class Win32ScriptFile : public FreshFolderTest {};
class Win32Launch : public FreshFolderTest {};
class Win32Sweep : public FreshFolderTest {};

// A process of this program, made and never run: its id names a live process
// until it ends.
class HeldProcess {
public:
    HeldProcess()
    {
        wchar_t self[MAX_PATH]{};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring line = L"\"" + std::wstring(self) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                            &startup, &info_))
            info_ = {};
    }
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;
    ~HeldProcess() { End(); }
    DWORD Id() const { return info_.dwProcessId; }
    // Ends it and lets go of it, so that its id names no process.
    void End()
    {
        if (!info_.hProcess)
            return;
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, INFINITE);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
        info_ = {};
    }

private:
    PROCESS_INFORMATION info_{};
};

// Gives the file to another owner (the system's own account); false where
// the system does not let us.
bool GiveToTheSystem(const std::string& path)
{
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    if (!CreateWellKnownSid(WinLocalSystemSid, nullptr, sid, &size))
        return false;
    std::wstring wide = Wide(path);
    if (SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, sid, nullptr, nullptr,
                              nullptr) != ERROR_SUCCESS)
        return false;
    // Not every system keeps what it was told (wine may report success).
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                              nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool given = owner && EqualSid(owner, sid);
    LocalFree(descriptor);
    return given;
}

// A folder in which creating a subfolder is refused. Wine keeps no access
// control lists, so there the refusal comes from the host: a sysfs folder that
// refuses new entries to every user, root included. Windows proper refuses a
// folder whose list denies everyone the right to add a subfolder.
std::string RefusingFolder(const std::string& scratch)
{
    if (UnderWine())
        return "Z:\\sys\\kernel";
    const std::string folder = scratch + "\\denied";
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, FALSE};
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(D;OICI;GA;;;WD)", SDDL_REVISION_1,
                                                              &sa.lpSecurityDescriptor, nullptr))
        return {};
    CreateDirectoryW(Wide(folder).c_str(), &sa);
    LocalFree(sa.lpSecurityDescriptor);
    return folder;
}

}  // namespace

TEST_F(Win32Directory, ReportsTheSystemsOwnCodes)
{
    WriteFile(At("file"), "x");
    ASSERT_EQ(horumina::platform::CreateDirectoryOneLevel(At("taken")), 0);
    const std::string refusing = RefusingFolder(root);
    ASSERT_FALSE(refusing.empty());

    struct Case {
        const char* name;
        std::string path;
        int code;
    };
    const Case cases[] = {
        {"exists already", At("taken"), ERROR_ALREADY_EXISTS},
        {"a file of that name", At("file"), ERROR_ALREADY_EXISTS},
        {"missing parent", At("missing\\child"), ERROR_PATH_NOT_FOUND},
        {"a file on the way", At("file\\child"), ERROR_PATH_NOT_FOUND},
        {"refused", refusing + "\\horumina-" + std::to_string(GetCurrentProcessId()), ERROR_ACCESS_DENIED},
        {"forbidden <", At("a<b"), ERROR_INVALID_NAME},
        {"forbidden |", At("a|b"), ERROR_INVALID_NAME},
        {"forbidden ?", At("what?"), ERROR_INVALID_NAME},
        {"forbidden *", At("*"), ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(horumina::platform::CreateDirectoryOneLevel(c.path), c.code);
    }
    EXPECT_FALSE(Exists(At("missing")));
    EXPECT_EQ(horumina::EInOutError(ERROR_ACCESS_DENIED).what(),
              std::string("ファイルへのアクセスが拒否されました"));
}

TEST_F(Win32Directory, TakesUtf8AndEitherSeparator)
{
    EXPECT_EQ(horumina::platform::CreateDirectoryOneLevel(At("データ")), 0);
    EXPECT_EQ(horumina::platform::CreateDirectoryOneLevel(root + "/データ/保存 先"), 0);
    // The names reach the disk as UTF-16, not as bytes of some code page.
    EXPECT_TRUE(GetFileAttributesW((Wide(root) + L"\\\u30c7\u30fc\u30bf\\\u4fdd\u5b58 \u5148").c_str()) &
                FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(EntryNames(At("データ")), std::vector<std::string>{"保存 先"});
}

TEST_F(Win32ScriptFile, JapaneseFolderAndNameArriveAsTheyAre)
{
    ASSERT_EQ(horumina::platform::CreateDirectoryOneLevel(At("バックアップ")), 0);
    const std::string path = horumina::ComposeScriptPath(At("バックアップ"), "日記");
    const std::string bytes = horumina::ScriptFileBytes("XCOPY \"C:\\データ\" \"D:\\\" /D\r\n");
    horumina::WriteScriptFile(path, bytes);
    EXPECT_EQ(FileBytes(At("バックアップ\\日記.bat")), bytes);
    EXPECT_EQ(EntryNames(At("バックアップ")), std::vector<std::string>{"日記.bat"});

    // Forward slashes name the same file; the replacement is whole.
    horumina::WriteScriptFile(root + "/バックアップ/日記.bat", "XCOPY\r\n");
    EXPECT_EQ(FileBytes(At("バックアップ\\日記.bat")), "XCOPY\r\n");
    EXPECT_EQ(EntryNames(At("バックアップ")), std::vector<std::string>{"日記.bat"});
}

TEST_F(Win32ScriptFile, AFailedReplaceKeepsTheEarlierFileAndLeavesNoTemporary)
{
    const std::string path = horumina::ComposeScriptPath(root, "backup");
    horumina::WriteScriptFile(path, "earlier\r\n");

    // Another program holds the batch file open and shares nothing.
    const HANDLE held = CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_THROW(horumina::WriteScriptFile(path, "later\r\n"), horumina::EFCreateError);
    CloseHandle(held);

    CreateDirectoryW(Wide(At("folder.bat")).c_str(), nullptr);
    const std::string cases[] = {
        At("folder.bat"),           // a directory at the path
        At("missing\\backup.bat"),  // no such folder
        At("a|b.bat"),              // a name Windows forbids
        At("backup.bat\\"),         // ends in the separator: no file name
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        try {
            horumina::WriteScriptFile(bad, "x");
            ADD_FAILURE() << "no error";
        } catch (const horumina::EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "ファイル " + bad + " を作成できません");
        }
    }
    EXPECT_EQ(FileBytes(path), "earlier\r\n");
    EXPECT_EQ(EntryNames(root), (std::vector<std::string>{"backup.bat", "folder.bat"}));
}

// What the user set up on the batch file stays when 作成 replaces it, and a
// read-only file is not replaced at all.
TEST_F(Win32ScriptFile, AReplacedFileKeepsItsAttributesAndAReadOnlyOneIsRefused)
{
    const std::string path = horumina::ComposeScriptPath(root, "backup");
    horumina::WriteScriptFile(path, "earlier\r\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    // An alternate stream, where the file system keeps them (NTFS). Wine
    // makes a file of that name beside it instead, which is no stream.
    WriteFile(path + ":note", "kept");
    bool streams = EntryNames(root) == std::vector<std::string>{"backup.bat"};
    if (!streams)
        DeleteFileW(Wide(path + ":note").c_str());

    horumina::WriteScriptFile(path, "later\r\n");
    EXPECT_EQ(FileBytes(path), "later\r\n");
    EXPECT_TRUE(GetFileAttributesW(Wide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    if (streams) {
        EXPECT_EQ(FileBytes(path + ":note"), "kept");
    }
    EXPECT_EQ(EntryNames(root), std::vector<std::string>{"backup.bat"});

    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        horumina::WriteScriptFile(path, "refused\r\n");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const horumina::EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "ファイル " + path + " を作成できません");
    }
    EXPECT_EQ(FileBytes(path), "later\r\n");
    EXPECT_EQ(EntryNames(root), std::vector<std::string>{"backup.bat"});
}

// A device name stands in every folder: saving "CON.bat" or "nul.bat" would
// write to the console or to nowhere, and report success.
TEST_F(Win32ScriptFile, ADeviceNameIsNoFileToReplace)
{
    for (const char* name : {"CON", "nul", "Com1", "LPT9 ", "AUX.backup"}) {
        SCOPED_TRACE(name);
        const std::string path = horumina::ComposeScriptPath(root, name);
        EXPECT_THROW(horumina::WriteScriptFile(path, "x\r\n"), horumina::EFCreateError);
    }
    // Names that only begin like one are files.
    horumina::WriteScriptFile(horumina::ComposeScriptPath(root, "CONSOLE"), "x\r\n");
    horumina::WriteScriptFile(horumina::ComposeScriptPath(root, "COM10"), "x\r\n");
    EXPECT_EQ(EntryNames(root), (std::vector<std::string>{"COM10.bat", "CONSOLE.bat"}));
}

// CTest runs this case once more under a file-size limit set on the wine
// process (the host's RLIMIT_FSIZE): WriteFile itself then fails part way,
// as on a full disk. Without the limit there is nothing to provoke it with.
TEST_F(Win32ScriptFile, AWriteErrorKeepsTheEarlierFileWhole)
{
    const char* limit = std::getenv("HORUMINA_FILE_SIZE_LIMIT");
    if (!limit)
        GTEST_SKIP() << "needs the run under a file-size limit (CTest: win32_write_error)";

    const std::string path = horumina::ComposeScriptPath(root, "backup");
    horumina::WriteScriptFile(path, "XCOPY \"old\" \"file\"\r\n");
    try {
        horumina::WriteScriptFile(path, std::string(4 * std::strtoul(limit, nullptr, 10), 'x'));
        ADD_FAILURE() << "no error";
    } catch (const horumina::EWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "ストリームへの書き込みエラー");
    }
    EXPECT_EQ(FileBytes(path), "XCOPY \"old\" \"file\"\r\n");
    EXPECT_EQ(EntryNames(root), std::vector<std::string>{"backup.bat"});
}

TEST(Win32LaunchArguments, ExplorerGetsThePathAsOneArgumentAnythingElseIsOpened)
{
    using K = horumina::platform::Launch::Kind;
    struct Case {
        K kind;
        const char* path;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {K::OpenInFileManager, "D:\\back up\\データ", {"explorer.exe", "D:\\back up\\データ"}},
        {K::OpenInFileManager, "C:/work/out", {"explorer.exe", "C:\\work\\out"}},
        {K::OpenInFileManager, "", {"explorer.exe", ""}},
        {K::OpenWithSystem, "C:\\My Docs\\backup.bat", {"C:\\My Docs\\backup.bat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(horumina::platform::LaunchArguments({c.kind, c.path}), c.arguments);
    }
}

// The first command line of a trial run really starts the batch file, and
// comes back without waiting for it; a missing file passes in silence.
TEST_F(Win32Launch, TheScriptPathStartsTheBatchFile)
{
    const std::string marker = At("started.txt");
    const std::string script = horumina::ComposeScriptPath(At("with blank"), "backup");
    ASSERT_EQ(horumina::platform::CreateDirectoryOneLevel(At("with blank")), 0);
    horumina::WriteScriptFile(script, horumina::ScriptFileBytes("@echo started> \"" + marker + "\"\r\n"));

    horumina::StartCommandLine(horumina::TrialRunCommands(script, root)[0]);
    horumina::StartCommandLine(At("nothing here.bat"));

    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (!Exists(marker) && GetTickCount64() < deadline)
        Sleep(50);
    ASSERT_TRUE(Exists(marker));
    // The batch file may still hold the marker open for a moment, and cmd
    // writes the word and the line end apart.
    while (FileBytes(marker) != "started\r\n" && GetTickCount64() < deadline)
        Sleep(50);
    EXPECT_EQ(FileBytes(marker), "started\r\n");
}

// A save killed between making its temporary file and the replace leaves it
// beside the user's file (".tmp"); one killed after the replace leaves the
// earlier file under its backup name (".old"). The next save into the folder
// removes them, and nothing else: not a name of another pattern, a folder, a
// link, a file of another user or one that is held open, nor the file of a
// process that runs. A process that left both was killed between the
// replace's two renames, where the user's file may be nowhere else: both stay.
TEST_F(Win32Sweep, TheNextSaveRemovesWhatAKilledSaveLeftAndNothingElse)
{
    const std::string path = horumina::ComposeScriptPath(root, "backup");
    horumina::WriteScriptFile(path, "earlier\r\n");
    std::string ended[3];
    {
        HeldProcess processes[3];  // all at once, so that each has an id of its own
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(processes[i].Id(), 0u);
            ended[i] = "~horumina-" + std::to_string(processes[i].Id());
        }
    }
    const std::string dead = ended[0];
    const std::string live = "~horumina-" + std::to_string(GetCurrentProcessId());

    WriteFile(At(ended[0] + "-0.tmp"), "left\r\n");
    WriteFile(At(ended[1] + "-1.old"), "earlier\r\n");
    std::vector<std::string> kept = {
        ended[2] + "-0.tmp",   // both of one process: cut inside the replace
        ended[2] + "-1.old",   //
        live + "-0.tmp",       // its process runs
        live + "-1.old",       // its process runs
        dead + "-2.tmp.keep",  // not our pattern
        dead + ".tmp",         // not our pattern
        "~horumina-x-3.tmp",   // not our pattern
        dead.substr(1) + "-4.tmp",
    };
    for (const std::string& name : kept)
        WriteFile(At(name), "x");
    ASSERT_TRUE(CreateDirectoryW(Wide(At(dead + "-5.tmp")).c_str(), nullptr));
    kept.push_back(dead + "-5.tmp");
    const std::string held = dead + "-6.tmp";
    WriteFile(At(held), "x");
    const HANDLE holder =
        CreateFileW(Wide(At(held)).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    kept.push_back(held);
    // Where the system lets us make them here; wine does not (its CTest run
    // win32_sweep_host_entries has the host make them).
    WriteFile(At("notes.txt"), "x");
    kept.push_back("notes.txt");
    if (CreateSymbolicLinkW(Wide(At(dead + "-7.tmp")).c_str(), L"notes.txt", 0) &&
        Exists(At(dead + "-7.tmp")))
        kept.push_back(dead + "-7.tmp");
    WriteFile(At(dead + "-8.tmp"), "x");
    if (GiveToTheSystem(At(dead + "-8.tmp")))
        kept.push_back(dead + "-8.tmp");
    else
        DeleteFileW(Wide(At(dead + "-8.tmp")).c_str());

    horumina::WriteScriptFile(path, "later\r\n");
    CloseHandle(holder);
    EXPECT_EQ(FileBytes(path), "later\r\n");
    kept.push_back("backup.bat");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(EntryNames(root), kept);
}

// Windows soon gives a process id to another process. One that started after
// a temporary file was made did not make it: the file is stale all the same.
// A backup name keeps the time of the user's earlier file, so its time says
// nothing: it stays while any process of that id runs.
TEST_F(Win32Sweep, AProcessIdGivenToALaterProcessKeepsNoTemporary)
{
    const std::string path = horumina::ComposeScriptPath(root, "backup");
    horumina::WriteScriptFile(path, "earlier\r\n");
    WriteFile(At("made before"), "x");
    WriteFile(At("earlier file"), "x");
    Sleep(2500);  // past the margin kept for coarse file times
    HeldProcess later[2];
    ASSERT_NE(later[0].Id(), 0u);
    ASSERT_NE(later[1].Id(), 0u);
    const std::string tmp = "~horumina-" + std::to_string(later[0].Id());
    const std::string old = "~horumina-" + std::to_string(later[1].Id());
    // A rename keeps the time a file was made.
    ASSERT_TRUE(MoveFileW(Wide(At("made before")).c_str(), Wide(At(tmp + "-0.tmp")).c_str()));
    ASSERT_TRUE(MoveFileW(Wide(At("earlier file")).c_str(), Wide(At(old + "-1.old")).c_str()));
    WriteFile(At(tmp + "-2.tmp"), "x");  // made while the process of that id runs

    horumina::WriteScriptFile(path, "later\r\n");
    std::vector<std::string> kept = {"backup.bat", old + "-1.old", tmp + "-2.tmp"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(EntryNames(root), kept);
}

// CTest runs this case with a folder that the host filled (win32_sweep_host_entries):
// beside the user's file, names of stale temporaries of a process that is
// gone, two of them regular files of ours, the others what Windows' own calls
// cannot make under wine: a file of another user (where the host run may give
// one away), a FIFO, a link to the user's file and one that leads nowhere.
TEST(Win32SweepHost, TheSweepLeavesWhatTheHostMade)
{
    const char* host = std::getenv("HORUMINA_SWEEP_FOLDER");
    if (!host)
        GTEST_SKIP() << "needs the folder that the host fills (CTest: win32_sweep_host_entries)";
    std::string folder = std::string("Z:") + host;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    std::vector<std::string> before = EntryNames(folder);
    const std::string p = "~horumina-4000000000";
    ASSERT_EQ(std::count(before.begin(), before.end(), p + "-0.tmp"), 1);

    horumina::WriteScriptFile(horumina::ComposeScriptPath(folder, "backup"), "later\r\n");
    EXPECT_EQ(FileBytes(Join(folder, "backup.bat")), "later\r\n");
    std::erase(before, p + "-0.tmp");
    std::erase(before, "~horumina-4000000004-1.old");
    EXPECT_EQ(EntryNames(folder), before);
}

namespace {

// The open-file dialog as a user finds it once it shows: its caption and the
// text of its name box; then confirmed as shown, or cancelled.
struct SeenDialog {
    std::wstring title;
    std::vector<std::wstring> edits;  // every edit box's text
    bool confirm = false;
    int polls = 0;
};
SeenDialog* g_dialog = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    wchar_t type[64] = {};
    GetClassNameW(window, type, 64);
    if (std::wstring_view(type) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK ReadEdit(HWND window, LPARAM)
{
    wchar_t type[64] = {};
    GetClassNameW(window, type, 64);
    if (std::wstring_view(type) == L"Edit") {
        wchar_t text[1024] = {};
        GetWindowTextW(window, text, 1024);
        g_dialog->edits.emplace_back(text);
    }
    return TRUE;
}

// Runs inside the dialog's own message loop.
void CALLBACK PollDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (++g_dialog->polls > 200) {  // ten seconds: never leave the run hanging
        KillTimer(nullptr, timer);
        if (dialog)
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (!dialog || !g_dialog->title.empty())
        return;
    wchar_t title[256] = {};
    GetWindowTextW(dialog, title, 256);
    g_dialog->title = title;
    EnumChildWindows(dialog, ReadEdit, 0);
    PostMessageW(dialog, WM_COMMAND, g_dialog->confirm ? IDOK : IDCANCEL, 0);
}

}  // namespace

// The last full name: the dialog starts in that file's folder with the name
// alone, as a user confirming it at once gets the same file back; where the
// folder is gone, the whole name stays. And it shows the caption it is given.
TEST_F(Win32Directory, TheOpenDialogStartsInTheLastFilesFolderUnderItsCaption)
{
    CreateDirectoryW(Wide(At("計画 & 100%")).c_str(), nullptr);
    struct Case {
        const char* name;
        std::string last;
        std::wstring inBox;
        std::string chosen;  // "": cancelled
    };
    const Case cases[] = {
        {"the folder is there", At("計画 & 100%\\前回.bat"), L"前回.bat", At("計画 & 100%\\前回.bat")},
        {"the folder is gone", At("消えた\\前回.bat"), Wide(At("消えた\\前回.bat")), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeenDialog seen;
        seen.confirm = !c.chosen.empty();
        g_dialog = &seen;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, PollDialog);
        horumina::platform::OpenFileRequest request;
        request.initialName = c.last;
        request.title = "バッチファイルを開く";
        request.types = {{"バッチファイル", "*.bat;*.BAT"}};
        const horumina::platform::OpenFileAnswer answer = horumina::platform::ShowOpenFileDialog(request);
        KillTimer(nullptr, timer);
        g_dialog = nullptr;
        EXPECT_EQ(seen.title, Wide("バッチファイルを開く"));
        EXPECT_NE(std::find(seen.edits.begin(), seen.edits.end(), c.inBox), seen.edits.end())
            << "the name box holds something else";
        using Kind = horumina::platform::OpenFileAnswer::Kind;
        if (c.chosen.empty()) {
            EXPECT_EQ(answer.kind, Kind::Cancelled);
        } else {
            EXPECT_EQ(answer.kind, Kind::Chosen);
            EXPECT_EQ(answer.path, c.chosen);
        }
    }
}

// A zip viewer's folder inside the temporary folder, however either is
// written: TMP in its short 8.3 form (as Windows writes it for a long user
// name), the program's path long or short, in another case, with "/".
TEST(Win32TemporaryFolder, AProgramInsideItIsSeenInEveryFormOfItsPath)
{
    wchar_t given[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, given);
    ASSERT_GT(n, 0u);
    const std::wstring longTemp = std::wstring(given, n) + L"horumina long user name";
    ASSERT_TRUE(CreateDirectoryW(longTemp.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const auto shortOf = [](const std::wstring& path) {
        wchar_t out[MAX_PATH];
        const DWORD s = GetShortPathNameW(path.c_str(), out, MAX_PATH);
        return std::wstring(out, s < MAX_PATH ? s : 0);
    };
    const std::wstring shortTemp = shortOf(longTemp);
    ASSERT_FALSE(shortTemp.empty());
    ASSERT_NE(shortTemp, longTemp) << "the system keeps no short names";
    wchar_t oldTmp[MAX_PATH];
    const DWORD hadTmp = GetEnvironmentVariableW(L"TMP", oldTmp, MAX_PATH);
    SetEnvironmentVariableW(L"TMP", shortTemp.c_str());

    const std::wstring viewer = longTemp + L"\\Temp1_horumina-0.0.0.3-win64.zip";
    CreateDirectoryW(viewer.c_str(), nullptr);
    const std::wstring program = viewer + L"\\horumina.exe";
    CloseHandle(CreateFileW(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    std::wstring shouted = program;
    CharUpperBuffW(shouted.data(), static_cast<DWORD>(shouted.size()));
    std::wstring slashed = program;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    std::printf("TMP: %s\ninside: %s\n", Utf8(shortTemp).c_str(), Utf8(program).c_str());
    for (const std::wstring& form : {program, shortOf(program), shouted, slashed}) {
        SCOPED_TRACE(Utf8(form));
        EXPECT_TRUE(horumina::platform::IsInTemporaryFolder(Utf8(form)));
    }
    EXPECT_FALSE(horumina::platform::IsInTemporaryFolder(Utf8(longTemp)));
    EXPECT_FALSE(horumina::platform::IsInTemporaryFolder("C:\\Tools\\horumina-0.0.0.3-win64\\horumina.exe"));

    SetEnvironmentVariableW(L"TMP", hadTmp ? oldTmp : nullptr);
    DeleteFileW(program.c_str());
    RemoveDirectoryW(viewer.c_str());
    RemoveDirectoryW(longTemp.c_str());
}
