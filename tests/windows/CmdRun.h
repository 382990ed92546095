#pragma once
// Running a batch file with the system's own cmd.exe, as a double-click
// would, but with nothing on standard input and a time limit.

#include "support/TestSupport.h"

#include <windows.h>

#include <string>

namespace testsupport {

struct CmdRun {
    bool finished = false;
    DWORD exitCode = 0;
    std::string output;  // what cmd and XCOPY printed, in the console's code page
};

// Runs "cmd /d /c <name>" in `folder`, with nothing on standard input, and
// kills the whole process tree if it has not finished in time.
inline CmdRun RunBatchFile(const std::string& folder, const std::string& fileName, DWORD timeoutMs = 60000)
{
    CmdRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring log = std::wstring(temp) + L"horumina-cmd-" + std::to_wstring(GetCurrentProcessId()) +
                             L"-" + std::to_wstring(GetTickCount64()) + L".txt";
    const HANDLE out =
        CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE || in == INVALID_HANDLE_VALUE) {
        run.output = "cannot open the output or input file";
        return run;
    }

    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
    std::wstring commandLine = L"cmd.exe /d /c " + Wide(fileName);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION process{};

    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    if (CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, Wide(folder).c_str(), &startup,
                       &process)) {
        AssignProcessToJobObject(job, process.hProcess);
        ResumeThread(process.hThread);
        run.finished = WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
        if (!run.finished)
            TerminateJobObject(job, 1);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        run.output = "cmd.exe did not start: " + std::to_string(GetLastError()) + "\n";
    }
    CloseHandle(job);
    CloseHandle(in);
    CloseHandle(out);
    // A runaway copy can print without end: the last megabyte is enough.
    const HANDLE printed = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (printed != INVALID_HANDLE_VALUE) {
        LARGE_INTEGER size{};
        GetFileSizeEx(printed, &size);
        const LONGLONG keep = 1 << 20;
        if (size.QuadPart > keep) {
            LARGE_INTEGER from{};
            from.QuadPart = size.QuadPart - keep;
            SetFilePointerEx(printed, from, nullptr, FILE_BEGIN);
            run.output += "…";
        }
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(printed, buffer, sizeof buffer, &n, nullptr) && n > 0)
            run.output.append(buffer, n);
        CloseHandle(printed);
    }
    DeleteFileW(log.c_str());
    return run;
}

}  // namespace testsupport
