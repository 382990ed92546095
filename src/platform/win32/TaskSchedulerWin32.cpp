// The system's task scheduler through COM. Nothing here runs before the first
// call: start-up never connects to it.

#include "OsPath.h"
#include "platform/Platform.h"

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <oleauto.h>
#include <taskschd.h>

#include <cstdint>
#include <cwchar>
#include <vector>

namespace horumina::platform {

namespace {

// Not in every SDK's headers.
constexpr HRESULT kTaskHasNotRun = 0x00041303;

template <typename T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com()
    {
        if (p_)
            p_->Release();
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T** put()
    {
        if (p_)
            p_->Release();
        p_ = nullptr;
        return &p_;
    }

private:
    T* p_ = nullptr;
};

class Bstr {
public:
    explicit Bstr(const std::wstring& text)
        : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
    }
    Bstr() = default;
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(b_); }
    BSTR get() const { return b_; }
    BSTR* put()
    {
        SysFreeString(b_);
        b_ = nullptr;
        return &b_;
    }

private:
    BSTR b_ = nullptr;
};

// COM for this thread while a call lasts. A thread that has it already (the
// window's, in whichever model) keeps it.
class ComScope {
public:
    ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope()
    {
        if (SUCCEEDED(hr_))
            CoUninitialize();
    }
    HRESULT result() const { return hr_ == RPC_E_CHANGED_MODE ? S_OK : hr_; }

private:
    HRESULT hr_;
};

std::string trimmed(std::wstring text)
{
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return Narrow(text);
}

std::string messageFrom(DWORD flags, HMODULE module, DWORD code)
{
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   module, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text = n > 0 && buffer ? trimmed(std::wstring(buffer, n)) : std::string();
    LocalFree(buffer);
    return text;
}

// The system's message for an HRESULT: the system's table, then the task
// scheduler's own (its codes live in its module), then, for a Win32 error
// wrapped in an HRESULT, the error's own text. "" when none has one.
std::string systemMessage(HRESULT hr)
{
    const auto code = static_cast<DWORD>(hr);
    std::string text = messageFrom(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code);
    if (text.empty()) {
        if (HMODULE module = LoadLibraryExW(L"taskschd.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
            text = messageFrom(FORMAT_MESSAGE_FROM_HMODULE, module, code);
            FreeLibrary(module);
        }
    }
    if (text.empty() && HRESULT_FACILITY(hr) == FACILITY_WIN32)
        text = messageFrom(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, HRESULT_CODE(hr));
    return text;
}

bool failed(HRESULT hr, TaskSchedulerFailure& failure)
{
    if (SUCCEEDED(hr))
        return false;
    failure.code = static_cast<std::uint32_t>(hr);
    failure.message = systemMessage(hr);
    return true;
}

// "\\?\C:\a" is "C:\a", "\\?\UNC\server\share" is "\\server\share".
std::wstring withoutVerbatimPrefix(std::wstring path)
{
    if (path.starts_with(L"\\\\?\\UNC\\"))
        return L"\\" + path.substr(7);
    if (path.starts_with(L"\\\\?\\"))
        return path.substr(4);
    return path;
}

std::wstring longPath(const std::wstring& path)
{
    std::wstring longer(GetLongPathNameW(path.c_str(), nullptr, 0) + 1, L'\0');
    const DWORD n = GetLongPathNameW(path.c_str(), longer.data(), static_cast<DWORD>(longer.size()));
    if (n > 0 && n < longer.size()) {
        longer.resize(n);
        return longer;
    }
    return {};
}

// The full path with long names, as far as there is a file or folder to
// ask: a file that is not there keeps its own name in its folder's path.
std::wstring longFullPath(const std::wstring& given)
{
    std::wstring full(GetFullPathNameW(given.c_str(), 0, nullptr, nullptr) + 1, L'\0');
    const DWORD n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    full.resize(n > 0 && n < full.size() ? n : 0);
    if (full.empty())
        return given;
    if (std::wstring longer = longPath(full); !longer.empty())
        return longer;
    const std::size_t cut = full.find_last_of(L'\\');
    if (cut != std::wstring::npos && cut > 0)
        if (std::wstring folder = longPath(full.substr(0, cut)); !folder.empty())
            return folder + full.substr(cut);
    return full;
}

bool isMissing(HRESULT hr)
{
    return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

VARIANT none()
{
    VARIANT v;
    VariantInit(&v);
    return v;
}

HRESULT connect(Com<ITaskService>& service)
{
    HRESULT hr = CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                  reinterpret_cast<void**>(service.put()));
    if (FAILED(hr))
        return hr;
    return service->Connect(none(), none(), none(), none());
}

std::wstring folderPath(std::string_view folder)
{
    return L"\\" + Widen(folder);
}

std::optional<std::string> localTime(DATE date)
{
    // The scheduler's "never" is day 0 (1899-12-30).
    SYSTEMTIME t{};
    if (date <= 0 || !VariantTimeToSystemTime(date, &t))
        return std::nullopt;
    wchar_t text[32];
    std::swprintf(text, 32, L"%04u/%02u/%02u %02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return Narrow(text);
}

}  // namespace

std::string ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string OwnPath(const std::string& path)
{
    const std::wstring given = osPath(path);
    // Opened for no access at all: only its name is asked, and no share mode
    // of another program's stands in the way.
    std::wstring own;
    const HANDLE file = CreateFileW(given.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        own.resize(GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS) + 1);
        const DWORD n = GetFinalPathNameByHandleW(file, own.data(), static_cast<DWORD>(own.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        own.resize(n > 0 && n < own.size() ? n : 0);
        CloseHandle(file);
    }
    if (own.empty())
        own = longFullPath(given);
    return Narrow(withoutVerbatimPrefix(own));
}

std::string PathIdentity(const std::string& path)
{
    std::wstring identity = Widen(OwnPath(path));
    // Names compare as the file system compares them: upper-cased.
    CharUpperBuffW(identity.data(), static_cast<DWORD>(identity.size()));
    return Narrow(identity);
}

bool TaskSchedulerSucceeded(std::uint32_t result, TaskSchedulerFailure& failure)
{
    failure = {};
    if (result == static_cast<std::uint32_t>(S_OK))
        return true;
    failure.code = result;
    failure.message = systemMessage(static_cast<HRESULT>(result));
    return false;
}

bool HasTaskScheduler()
{
    return true;
}

bool FindTask(std::string_view folder, std::string_view name, StoredTask& task, TaskSchedulerFailure& failure)
{
    task = {};
    failure = {};
    ComScope com;
    Com<ITaskService> service;
    if (failed(com.result(), failure) || failed(connect(service), failure))
        return false;
    Com<ITaskFolder> taskFolder;
    HRESULT hr = service->GetFolder(Bstr(folderPath(folder)).get(), taskFolder.put());
    if (isMissing(hr))
        return true;
    if (failed(hr, failure))
        return false;
    Com<IRegisteredTask> registered;
    hr = taskFolder->GetTask(Bstr(Widen(name)).get(), registered.put());
    if (isMissing(hr))
        return true;
    if (failed(hr, failure))
        return false;
    task.found = true;
    Bstr xml;
    if (SUCCEEDED(registered->get_Xml(xml.put())) && xml.get())
        task.xml = Narrow(std::wstring_view(xml.get(), SysStringLen(xml.get())));
    // What the scheduler cannot tell (wine implements none of these) stays empty.
    DATE date = 0;
    if (SUCCEEDED(registered->get_NextRunTime(&date)))
        task.nextRun = localTime(date);
    // "Not run yet" is a result of its own, said in words; it has no run time.
    LONG result = 0;
    if (SUCCEEDED(registered->get_LastTaskResult(&result))) {
        task.lastResult = static_cast<std::uint32_t>(result);
        if (result != kTaskHasNotRun && SUCCEEDED(registered->get_LastRunTime(&date)))
            task.lastRun = localTime(date);
    }
    VARIANT_BOOL enabled = VARIANT_TRUE;
    if (SUCCEEDED(registered->get_Enabled(&enabled)))
        task.enabled = enabled != VARIANT_FALSE;
    return true;
}

bool RegisterTaskXml(std::string_view folder, std::string_view name, const std::string& xml,
                     TaskSchedulerFailure& failure)
{
    failure = {};
    ComScope com;
    Com<ITaskService> service;
    if (failed(com.result(), failure) || failed(connect(service), failure))
        return false;
    Com<ITaskFolder> taskFolder;
    bool madeFolder = false;
    HRESULT hr = service->GetFolder(Bstr(folderPath(folder)).get(), taskFolder.put());
    if (isMissing(hr)) {
        Com<ITaskFolder> root;
        if (failed(service->GetFolder(Bstr(L"\\").get(), root.put()), failure))
            return false;
        hr = root->CreateFolder(Bstr(Widen(folder)).get(), none(), taskFolder.put());
        madeFolder = SUCCEEDED(hr);
    }
    if (failed(hr, failure))
        return false;
    Com<IRegisteredTask> registered;
    hr = taskFolder->RegisterTask(Bstr(Widen(name)).get(), Bstr(Widen(xml)).get(), TASK_CREATE_OR_UPDATE,
                                  none(), none(), TASK_LOGON_INTERACTIVE_TOKEN, none(), registered.put());
    // A success with a warning (SCHED_S_SOME_TRIGGERS_FAILED) leaves the task
    // registered but not as asked: the caller hears of it.
    if (SUCCEEDED(hr))
        return TaskSchedulerSucceeded(static_cast<std::uint32_t>(hr), failure);
    if (failed(hr, failure)) {
        // Nothing half-made: a folder made for this task goes with it.
        if (madeFolder) {
            Com<ITaskFolder> root;
            if (SUCCEEDED(service->GetFolder(Bstr(L"\\").get(), root.put())))
                root->DeleteFolder(Bstr(Widen(folder)).get(), 0);
        }
        return false;
    }
    return true;
}

bool DeleteTask(std::string_view folder, std::string_view name, TaskSchedulerFailure& failure)
{
    failure = {};
    ComScope com;
    Com<ITaskService> service;
    if (failed(com.result(), failure) || failed(connect(service), failure))
        return false;
    Com<ITaskFolder> taskFolder;
    if (failed(service->GetFolder(Bstr(folderPath(folder)).get(), taskFolder.put()), failure) ||
        failed(taskFolder->DeleteTask(Bstr(Widen(name)).get(), 0), failure))
        return false;
    // The folder goes with its last task, where the scheduler can tell that
    // it is empty (wine cannot list a folder: it stays).
    Com<IRegisteredTaskCollection> tasks;
    Com<ITaskFolderCollection> folders;
    LONG taskCount = -1, folderCount = -1;
    if (SUCCEEDED(taskFolder->GetTasks(TASK_ENUM_HIDDEN, tasks.put())) &&
        SUCCEEDED(tasks->get_Count(&taskCount)) && SUCCEEDED(taskFolder->GetFolders(0, folders.put())) &&
        SUCCEEDED(folders->get_Count(&folderCount)) && taskCount == 0 && folderCount == 0) {
        Com<ITaskFolder> root;
        if (SUCCEEDED(service->GetFolder(Bstr(L"\\").get(), root.put())))
            root->DeleteFolder(Bstr(Widen(folder)).get(), 0);
    }
    return true;
}

std::string SignedInUser()
{
    // The account of the process's own token, named as Windows names it:
    // USERDOMAIN and USERNAME are only what the process inherited.
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // Held in 8-byte units: TOKEN_USER begins with a pointer.
    std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);
    const bool read = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!read)
        return {};
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
    wchar_t user[257];
    wchar_t domain[256];
    DWORD userSize = 257, domainSize = 256;
    SID_NAME_USE use{};
    if (!LookupAccountSidW(nullptr, sid, user, &userSize, domain, &domainSize, &use) || userSize == 0)
        return {};
    const std::wstring name(user, userSize);
    return Narrow(domainSize > 0 ? std::wstring(domain, domainSize) + L"\\" + name : name);
}

}  // namespace horumina::platform
