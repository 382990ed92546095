// The Win32 side of the platform layer against the system itself (here: wine).
// Nothing is mocked: every code and every file comes from Windows' own calls.

#include "errors/Errors.h"
#include "platform/Platform.h"
#include "script/ScriptFile.h"
#include "script/TrialRun.h"
#include "support/TestSupport.h"

#include <windows.h>

#include <sddl.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace testsupport;

namespace {

class Win32Directory : public FreshFolderTest {};
class Win32ScriptFile : public FreshFolderTest {};
class Win32Launch : public FreshFolderTest {};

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
