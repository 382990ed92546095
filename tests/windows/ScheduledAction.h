#pragma once
// A task's action started as the task scheduler starts it (wine's scheduler
// never runs a task): the Exec action read back from the very XML that is
// registered, environment strings expanded in its program, arguments and
// folder, the program started with no console in a job that ends it and all
// it started when the job closes, and a hard time limit over it all.

#include "platform/Text.h"
#include "schedule/TaskXml.h"
#include "script/CopyOptions.h"
#include "script/ScriptComposer.h"
#include "script/ScriptFile.h"
#include "support/MiniXml.h"
#include "support/TestSupport.h"
#include "windows/RoundTripPairs.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

struct ActionRun {
    bool finished = false;
    DWORD exitCode = 0;
    double seconds = 0;
    std::string problem;  // why it was not started, if it was not
};

inline std::wstring Expanded(const std::string& utf8)
{
    const std::wstring text = Wide(utf8);
    std::wstring out(ExpandEnvironmentStringsW(text.c_str(), nullptr, 0), L'\0');
    const DWORD n = ExpandEnvironmentStringsW(text.c_str(), out.data(), static_cast<DWORD>(out.size()));
    out.resize(n > 0 ? n - 1 : 0);
    return out;
}

// Lets every account change a file or folder, as a folder made straight
// under C:\ lets every signed-in user (wine keeps it as mode 777); false
// where the system refused.
inline bool OpenToEveryone(const std::string& path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    std::wstring wide = Wide(path);
    const DWORD result = SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                               nullptr, nullptr, dacl, nullptr);
    LocalFree(descriptor);
    return result == ERROR_SUCCESS;
}

// The suite's own folder (the build's).
inline std::wstring SuiteFolder()
{
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, n);
    folder.resize(folder.rfind(L'\\'));
    return folder;
}

// The programs a task starts, where a user keeps them: copied from the
// build's folder into one of the user's own (%LOCALAPPDATA%\Programs), with
// the libraries and plugins beside them. A run refuses a program that lies
// below a folder whose entries others may rename, and the build may lie
// anywhere on the host: below /tmp, wine gives every account that right
// (it has no sticky folders). Copied once per suite.
inline std::string UserProgramFolder()
{
    static const std::string folder = [] {
        const std::wstring from = SuiteFolder();
        std::wstring to = Expanded("%LOCALAPPDATA%") + L"\\Programs";
        CreateDirectoryW(to.c_str(), nullptr);
        to += L"\\horumina-suite-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(to.c_str(), nullptr);
        // What a program loads: the DLLs beside it and the plugins' folders.
        const std::function<void(const std::wstring&, const std::wstring&)> copy =
            [&](const std::wstring& source, const std::wstring& target) {
                WIN32_FIND_DATAW found{};
                const HANDLE search = FindFirstFileW((source + L"\\*").c_str(), &found);
                if (search == INVALID_HANDLE_VALUE)
                    return;
                do {
                    const std::wstring name = found.cFileName;
                    if (name == L"." || name == L"..")
                        continue;
                    const std::wstring lower = [&] {
                        std::wstring l = name;
                        for (wchar_t& c : l)
                            c = static_cast<wchar_t>(towlower(c));
                        return l;
                    }();
                    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                        if (source == from && lower != L"platforms" && lower != L"styles" &&
                            lower != L"imageformats")
                            continue;
                        CreateDirectoryW((target + L"\\" + name).c_str(), nullptr);
                        copy(source + L"\\" + name, target + L"\\" + name);
                    } else if (lower.ends_with(L".dll") || lower == L"horumina.exe" ||
                               lower == L"horumina_scheduled_run_host.exe") {
                        CopyFileW((source + L"\\" + name).c_str(), (target + L"\\" + name).c_str(), FALSE);
                    }
                } while (FindNextFileW(search, &found));
                FindClose(search);
            };
        copy(from, to);
        return Utf8(to);
    }();
    return folder;
}

// The program's run mode without its window, as a task starts it.
inline std::string ScheduledRunHost()
{
    return UserProgramFolder() + "\\horumina_scheduled_run_host.exe";
}

// The log a run writes in the user's own folder where it may not write
// beside the plan: the one that names `scriptPath` on its first line; "".
inline std::string PrivateLogOf(const std::string& scriptPath)
{
    const std::wstring folder = Expanded("%LOCALAPPDATA%") + L"\\Horumina\\run";
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\*.log").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    std::string log;
    do {
        const std::string bytes = FileBytes(Utf8(folder + L"\\" + found.cFileName));
        const std::string firstLine = bytes.substr(0, bytes.find('\n'));
        if (firstLine.find(horumina::platform::EncodeCp932(scriptPath).bytes) != std::string::npos)
            log = bytes;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return log;
}

// Started as RunScheduledAction starts it; `cutOff`, asked every few
// milliseconds while it runs, ends the program and all it started at once
// when it says so (as a shutdown or the task scheduler's own limit does).
inline ActionRun RunScheduledActionUntil(const std::string& scriptPath, const std::string& programPath,
                                         const std::function<bool()>& cutOff, DWORD limitMs = 180000)
{
    ActionRun run;
    horumina::TaskXmlInput input;
    input.schedule.kind = horumina::ScheduleKind::Daily;
    input.scriptPath = scriptPath;
    input.programPath = programPath;
    input.userId = "user";
    const auto task = ReadXml(horumina::TaskXml(input));
    if (!task) {
        run.problem = "the task's XML does not read back";
        return run;
    }
    const std::wstring program = Expanded(task->TextAt("Actions/Exec/Command"));
    const std::wstring arguments = Expanded(task->TextAt("Actions/Exec/Arguments"));
    const std::wstring folder = Expanded(task->TextAt("Actions/Exec/WorkingDirectory"));
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;

    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const ULONGLONG started = GetTickCount64();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, folder.c_str(), &startup, &process)) {
        run.problem = "the action did not start: error " + std::to_string(GetLastError());
        CloseHandle(job);
        return run;
    }
    AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    for (;;) {
        run.finished = WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0;
        if (run.finished || GetTickCount64() - started >= limitMs || (cutOff && cutOff()))
            break;
    }
    run.seconds = static_cast<double>(GetTickCount64() - started) / 1000.0;
    if (!run.finished) {
        TerminateJobObject(job, 1);
        WaitForSingleObject(process.hProcess, 10000);
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(job);
    return run;
}

inline ActionRun RunScheduledAction(const std::string& scriptPath, const std::string& programPath,
                                    DWORD limitMs = 60000)
{
    return RunScheduledActionUntil(scriptPath, programPath, nullptr, limitMs);
}

// A file's size; none where there is no file.
inline std::optional<std::uint64_t> FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Text in the code page of the plans and logs.
inline std::string Sjis(std::string_view utf8)
{
    return horumina::platform::EncodeCp932(utf8).bytes;
}

// A folder's files and folders, each with its bytes, below `folder`.
inline void ListTree(const std::string& folder, const std::string& relative, roundtrip::Tree& tree)
{
    const std::string at = relative.empty() ? folder : folder + "\\" + relative;
    for (const std::string& name : EntryNames(at)) {
        const std::string path = relative.empty() ? name : relative + "\\" + name;
        if (IsFolder(folder + "\\" + path)) {
            tree.push_back({path, true, {}});
            ListTree(folder, path, tree);
        } else {
            tree.push_back({path, false, FileBytes(folder + "\\" + path)});
        }
    }
}

inline roundtrip::Tree TreeAt(const std::string& folder)
{
    roundtrip::Tree tree;
    ListTree(folder, {}, tree);
    return tree;
}

// Plans saved as 作成 saves them, run as the task runs them, on a system
// whose code page is 932 (the Japanese names need it).
class ScheduledPlanTest : public FreshFolderTest {
protected:
    void SetUp() override
    {
        if (GetACP() != 932) {
            if (std::getenv("HORUMINA_REQUIRE_CP932"))
                FAIL() << "the system code page is " << GetACP()
                       << ", not 932: is the ja_JP.UTF-8 locale there?";
            GTEST_SKIP() << "the Japanese names need a system whose code page is 932";
        }
        // A crash ends the program rather than wait for a debugger.
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    }

    // A plan saved as 作成 saves it; its path.
    static std::string save(const std::string& folder, const std::string& name, const std::string& script)
    {
        const std::string path = horumina::ComposeScriptPath(folder, name);
        horumina::WriteScriptFile(path, horumina::ScriptFileBytes(script));
        return path;
    }

    static std::string entry(const std::string& source, const std::string& destination,
                             horumina::TCopyOptions options = horumina::TCopyOptions::AtStart())
    {
        std::string script, summary;
        horumina::AddBackupEntry(script, summary, source, destination, options);
        return script;
    }
};

}  // namespace testsupport
