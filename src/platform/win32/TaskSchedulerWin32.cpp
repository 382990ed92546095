// The system's task scheduler through COM. Nothing here runs before the first
// call: start-up never connects to it.

#include "OsPath.h"
#include "platform/TaskScheduler.h"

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

// One call's connection: COM for this thread, the service connected, and
// the task folder of ours opened.
class Connection {
public:
    // The first failure's code; S_OK with `Missing()` where everything but
    // the folder is there.
    HRESULT Open(std::string_view folder)
    {
        HRESULT hr = com_.result();
        if (SUCCEEDED(hr))
            hr = connect(service_);
        if (FAILED(hr))
            return hr;
        hr = service_->GetFolder(Bstr(folderPath(folder)).get(), folder_.put());
        missing_ = isMissing(hr) ? hr : S_OK;
        return FAILED(missing_) ? S_OK : hr;
    }
    // Where the folder is not there, the scheduler's code for it.
    bool Missing() const { return FAILED(missing_); }
    HRESULT MissingCode() const { return missing_; }
    Com<ITaskFolder>& Folder() { return folder_; }

    // The scheduler's root folder, where ours is made and removed.
    HRESULT Root(Com<ITaskFolder>& root) const { return service_->GetFolder(Bstr(L"\\").get(), root.put()); }

private:
    ComScope com_;
    Com<ITaskService> service_;
    Com<ITaskFolder> folder_;
    HRESULT missing_ = S_OK;
};

}  // namespace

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
    Connection connection;
    if (failed(connection.Open(folder), failure))
        return false;
    if (connection.Missing())
        return true;
    Com<IRegisteredTask> registered;
    const HRESULT hr = connection.Folder()->GetTask(Bstr(Widen(name)).get(), registered.put());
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
    Connection connection;
    if (failed(connection.Open(folder), failure))
        return false;
    bool madeFolder = false;
    if (connection.Missing()) {
        Com<ITaskFolder> root;
        if (failed(connection.Root(root), failure) ||
            failed(root->CreateFolder(Bstr(Widen(folder)).get(), none(), connection.Folder().put()), failure))
            return false;
        madeFolder = true;
    }
    Com<IRegisteredTask> registered;
    const HRESULT hr = connection.Folder()->RegisterTask(
        Bstr(Widen(name)).get(), Bstr(Widen(xml)).get(), TASK_CREATE_OR_UPDATE, none(), none(),
        TASK_LOGON_INTERACTIVE_TOKEN, none(), registered.put());
    // A success with a warning (SCHED_S_SOME_TRIGGERS_FAILED) leaves the task
    // registered but not as asked: the caller hears of it.
    if (SUCCEEDED(hr))
        return TaskSchedulerSucceeded(static_cast<std::uint32_t>(hr), failure);
    if (failed(hr, failure)) {
        // Nothing half-made: a folder made for this task goes with it.
        if (Com<ITaskFolder> root; madeFolder && SUCCEEDED(connection.Root(root)))
            root->DeleteFolder(Bstr(Widen(folder)).get(), 0);
        return false;
    }
    return true;
}

bool DeleteTask(std::string_view folder, std::string_view name, TaskSchedulerFailure& failure)
{
    failure = {};
    Connection connection;
    if (failed(connection.Open(folder), failure))
        return false;
    // No folder, no task: the scheduler's own code for the missing folder.
    if (connection.Missing())
        return !failed(connection.MissingCode(), failure);
    Com<ITaskFolder>& taskFolder = connection.Folder();
    if (failed(taskFolder->DeleteTask(Bstr(Widen(name)).get(), 0), failure))
        return false;
    // The folder goes with its last task, where the scheduler can tell that
    // it is empty (wine cannot list a folder: it stays).
    Com<IRegisteredTaskCollection> tasks;
    Com<ITaskFolderCollection> folders;
    LONG taskCount = -1, folderCount = -1;
    if (SUCCEEDED(taskFolder->GetTasks(TASK_ENUM_HIDDEN, tasks.put())) &&
        SUCCEEDED(tasks->get_Count(&taskCount)) && SUCCEEDED(taskFolder->GetFolders(0, folders.put())) &&
        SUCCEEDED(folders->get_Count(&folderCount)) && taskCount == 0 && folderCount == 0) {
        if (Com<ITaskFolder> root; SUCCEEDED(connection.Root(root)))
            root->DeleteFolder(Bstr(Widen(folder)).get(), 0);
    }
    return true;
}

}  // namespace horumina::platform
