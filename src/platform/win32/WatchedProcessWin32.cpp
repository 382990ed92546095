// A watched program on Windows: in a job that ends everything it started
// when the job's last handle closes, its output through a pipe.

#include "OsPath.h"
#include "platform/WatchedProcess.h"

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <string_view>
#include <utility>
#include <vector>

namespace horumina::platform {

namespace {

std::wstring systemFolder()
{
    wchar_t buffer[MAX_PATH];
    const UINT n = GetSystemDirectoryW(buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring(L"C:\\Windows\\System32");
}

class Handle {
public:
    explicit Handle(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE get() const { return h_; }
    HANDLE* put()
    {
        Close();
        return &h_;
    }
    void Close()
    {
        if (h_)
            CloseHandle(h_);
        h_ = nullptr;
    }
    HANDLE release()
    {
        HANDLE h = h_;
        h_ = nullptr;
        return h;
    }

private:
    HANDLE h_;
};

class Win32WatchedProcess final : public WatchedProcess {
public:
    Win32WatchedProcess(HANDLE process, HANDLE job, HANDLE pipe) : process_(process), job_(job), pipe_(pipe)
    {
    }

    ~Win32WatchedProcess() override { Kill(); }

    Output Read(int waitMs) override
    {
        Output out;
        if (!pipe_.get()) {
            out.kind = Output::Kind::Closed;
            return out;
        }
        // An anonymous pipe has no waiting read with a limit: its bytes are
        // looked at, and read once there are some.
        const DWORD start = GetTickCount();
        for (;;) {
            DWORD available = 0;
            if (!PeekNamedPipe(pipe_.get(), nullptr, 0, nullptr, &available, nullptr)) {
                pipe_.Close();
                out.kind = Output::Kind::Closed;
                return out;
            }
            if (available > 0) {
                std::string buffer(std::min<DWORD>(available, 65536), '\0');
                DWORD got = 0;
                if (!ReadFile(pipe_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) ||
                    got == 0) {
                    pipe_.Close();
                    out.kind = Output::Kind::Closed;
                    return out;
                }
                buffer.resize(got);
                out.kind = Output::Kind::Bytes;
                out.bytes = std::move(buffer);
                return out;
            }
            if (GetTickCount() - start >= static_cast<DWORD>(waitMs))
                return out;
            Sleep(5);
        }
    }

    std::optional<std::uint32_t> ExitCode(int waitMs) override
    {
        if (WaitForSingleObject(process_.get(), static_cast<DWORD>(waitMs)) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        if (!GetExitCodeProcess(process_.get(), &code))
            return std::nullopt;
        return static_cast<std::uint32_t>(code);
    }

    void Kill() override
    {
        if (job_.get())
            TerminateJobObject(job_.get(), 1);
        else if (WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0)
            TerminateProcess(process_.get(), 1);
    }

private:
    Handle process_;
    Handle job_;
    Handle pipe_;
};

// This process's environment with `set` over it, as CreateProcessW takes
// it; empty when nothing is set (the child then inherits it as it is).
std::wstring environmentBlock(const std::vector<std::pair<std::string, std::string>>& set)
{
    if (set.empty())
        return {};
    std::vector<std::wstring> variables;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* at = strings; *at; at += wcslen(at) + 1) {
            const std::wstring_view variable(at);
            // Names compare without case; "=C:" and its kind (a drive's current
            // folder) begin with "=" and are kept.
            const std::size_t equals = variable.find(L'=', 1);
            const std::wstring_view name = variable.substr(0, equals);
            const bool replaced = std::any_of(set.begin(), set.end(), [&](const auto& v) {
                const std::wstring other = Widen(v.first);
                return CompareStringOrdinal(name.data(), static_cast<int>(name.size()), other.data(),
                                            static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
            });
            if (!replaced)
                variables.emplace_back(variable);
        }
        FreeEnvironmentStringsW(strings);
    }
    for (const auto& [name, value] : set)
        variables.push_back(Widen(name) + L"=" + Widen(value));
    std::wstring block;
    for (const std::wstring& v : variables)
        block += v + L'\0';
    block += L'\0';
    return block;
}

}  // namespace

std::optional<WatchedCommand> BatchFileCommand(const std::string& scriptPath)
{
    WatchedCommand command;
    command.program = Narrow(systemFolder() + L"\\cmd.exe");
    // /d: no AutoRun command of the user's; /v:off: "!" is a character even
    // where delayed expansion is on for every cmd; /s /c "…": cmd takes off
    // the outer pair of quotes and reads the rest, the path in quotes of its
    // own, so that blanks, & ^ ( ) ; , = stay part of the path.
    std::string path = scriptPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    command.commandLine = "cmd.exe /d /v:off /s /c \"\"" + path + "\"\"";
    return command;
}

std::unique_ptr<WatchedProcess> StartWatchedProcess(const WatchedCommand& command, int& error)
{
    error = 0;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle readEnd, writeEnd;
    if (!CreatePipe(readEnd.put(), writeEnd.put(), &inherit, 0) ||
        !SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0)) {
        error = static_cast<int>(GetLastError());
        return nullptr;
    }
    Handle nul(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                           0, nullptr));
    Handle job(CreateJobObjectW(nullptr, nullptr));
    if (!nul.get() || !job.get()) {
        error = static_cast<int>(GetLastError());
        return nullptr;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        error = static_cast<int>(GetLastError());
        return nullptr;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul.get();
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = writeEnd.get();
    std::wstring program = osPath(command.program);
    std::wstring commandLine = Widen(command.commandLine);
    const std::wstring folder =
        command.workingFolder.empty() ? std::wstring() : osPath(command.workingFolder);
    std::wstring environment = environmentBlock(command.environment);
    PROCESS_INFORMATION info{};
    // Suspended until it is in the job, so that nothing it starts escapes.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                        environment.empty() ? nullptr : environment.data(),
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        error = static_cast<int>(GetLastError());
        return nullptr;
    }
    Handle process(info.hProcess);
    Handle thread(info.hThread);
    if (!AssignProcessToJobObject(job.get(), process.get())) {
        error = static_cast<int>(GetLastError());
        TerminateProcess(process.get(), 1);
        return nullptr;
    }
    ResumeThread(thread.get());
    // Only the child holds the writing end now: the pipe closes when it and
    // what it started are done.
    writeEnd.Close();
    return std::make_unique<Win32WatchedProcess>(process.release(), job.release(), readEnd.release());
}

}  // namespace horumina::platform
