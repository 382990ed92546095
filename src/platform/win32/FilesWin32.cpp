// Saving and folder creation on Windows.

#include "OsPath.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"

#include <windows.h>

#include <aclapi.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace horumina::platform {

// The numbers that the platform interface names are the system's own.
static_assert(error::kFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(error::kPathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(error::kTooManyOpenFiles == ERROR_TOO_MANY_OPEN_FILES);
static_assert(error::kAccessDenied == ERROR_ACCESS_DENIED);
static_assert(error::kDiskFull == ERROR_DISK_FULL);
static_assert(error::kInvalidName == ERROR_INVALID_NAME);
static_assert(error::kAlreadyExists == ERROR_ALREADY_EXISTS);

namespace {

// Whether the last name of a path is one of the devices that Windows keeps in
// every folder (CON, NUL, COM1…): "C:\work\CON.bat" may open the console, not
// a file. Case, an extension and trailing blanks or dots do not matter.
bool namesADevice(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\:");
    std::wstring name = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.'))
        name.pop_back();
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (name == device)
            return true;
    if (name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")))
        return (name[3] >= L'1' && name[3] <= L'9') || name[3] == L'\u00B9' || name[3] == L'\u00B2' ||
               name[3] == L'\u00B3';
    return false;
}

// Whether what stands at the path, links followed, is a file on a disk: a
// pipe or a character device is never replaced.
bool isDiskFile(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool disk = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    return disk;
}

constexpr std::wstring_view kTempPrefix = L"~horumina-";

// The process that `pid` names, if it may be the one that made a file of
// ours created at `created`. A process id is soon given to another process:
// one that started after the file was made cannot have made it. The margin
// covers file systems that keep coarse times (FAT: 10 ms to 2 s).
bool mayBeItsWriter(DWORD pid, const FILETIME& created, bool checkStart)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process; else one we may not see
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    FILETIME start{}, exit{}, kernel{}, user{};
    if (running && checkStart && GetProcessTimes(process, &start, &exit, &kernel, &user)) {
        const auto ticks = [](const FILETIME& t) {
            return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
        constexpr unsigned long long kMargin = 2ULL * 10'000'000;  // 2 s in 100 ns
        if (ticks(start) > ticks(created) + kMargin)
            running = false;
    }
    CloseHandle(process);
    return running;
}

// Whether the handle names the entry `name` itself, not what a link of that
// name leads to. Windows opens the link itself (FILE_FLAG_OPEN_REPARSE_POINT)
// and shows it as a reparse point; wine shows a link of the host's file
// system as an ordinary file and opens its target.
bool namesTheEntry(HANDLE file, std::wstring_view name)
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length);
        length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
    }
    if (length == 0 || length >= path.size())
        return false;
    path.resize(length);
    const std::wstring_view last = std::wstring_view(path).substr(path.find_last_of(L'\\') + 1);
    return CompareStringOrdinal(last.data(), static_cast<int>(last.size()), name.data(),
                                static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
}

// Whether the security identifier is this process's user or the owner it
// gives the files it makes (for an elevated administrator, the
// Administrators group).
bool isOurs(PSID owner)
{
    HANDLE token = nullptr;
    if (!owner || !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    bool ours = false;
    for (const TOKEN_INFORMATION_CLASS which : {TokenUser, TokenOwner}) {
        DWORD size = 0;
        GetTokenInformation(token, which, nullptr, 0, &size);
        if (size == 0)
            continue;
        auto buffer = std::make_unique<unsigned char[]>(size);
        if (!GetTokenInformation(token, which, buffer.get(), size, &size))
            continue;
        // TOKEN_USER and TOKEN_OWNER both begin with the identifier's address.
        const PSID sid = which == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid
                                            : reinterpret_cast<TOKEN_OWNER*>(buffer.get())->Owner;
        if (EqualSid(owner, sid)) {
            ours = true;
            break;
        }
    }
    CloseHandle(token);
    return ours;
}

// A temporary name of ours whose process is gone: a save killed between
// making its temporary file and the replace leaves it (".tmp": the new
// script, whole or not), and one killed after the replace leaves the earlier
// file under its backup name (".old"). Only names of our own pattern,
// regular files (no folder, no link or other reparse point) owned by this
// user, whose process has ended, are removed; a file that anyone holds open
// is left, as is the one of a live process. Where a process left both, the
// kill fell inside the replace, between its two renames: the user's file may
// then be nowhere else, so both stay. The file is judged and removed through
// one handle, so that nothing put in its place meanwhile is met.
void sweepStaleTemporaries(const std::wstring& folder)
{
    struct Left {
        std::wstring name;
        DWORD pid;
        bool backup;
    };
    std::vector<Left> left;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW((folder + std::wstring(kTempPrefix) + L"*").c_str(),
                                           FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // <pid>-<counter>.tmp or .old
        const std::wstring_view name = found.cFileName;
        if (!name.starts_with(kTempPrefix) || name.size() < kTempPrefix.size() + 7)
            continue;
        const std::wstring_view kind = name.substr(name.size() - 4);
        if (kind != L".tmp" && kind != L".old")
            continue;
        const std::wstring_view rest = name.substr(kTempPrefix.size(), name.size() - kTempPrefix.size() - 4);
        const std::size_t dash = rest.find(L'-');
        const auto digits = [](std::wstring_view text) {
            return !text.empty() && text.size() <= 10 && text.find_first_not_of(L"0123456789") == text.npos;
        };
        if (dash == rest.npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
            continue;
        const unsigned long long pid = std::stoull(std::wstring(rest.substr(0, dash)));
        if (pid != 0 && pid <= 0xFFFFFFFFULL)
            left.push_back({std::wstring(name), static_cast<DWORD>(pid), kind == L".old"});
    } while (FindNextFileW(search, &found));
    FindClose(search);

    for (const Left& entry : left) {
        const auto other = [&](const Left& e) { return e.pid == entry.pid && e.backup != entry.backup; };
        if (std::any_of(left.begin(), left.end(), other))
            continue;
        // Shared with no one: a save still writing its file holds it open.
        const HANDLE file =
            CreateFileW((folder + entry.name).c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES, 0,
                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        BY_HANDLE_FILE_INFORMATION info{};
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // The backup name carries the user's earlier file, made long before
        // the save: its time tells nothing about the process.
        const bool stale =
            GetFileType(file) == FILE_TYPE_DISK && namesTheEntry(file, entry.name) &&
            GetFileInformationByHandle(file, &info) &&
            !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                            nullptr, &descriptor) == ERROR_SUCCESS &&
            isOurs(owner) && !mayBeItsWriter(entry.pid, info.ftCreationTime, !entry.backup);
        if (descriptor)
            LocalFree(descriptor);
        if (stale) {
            FILE_DISPOSITION_INFO remove{TRUE};
            SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
        }
        CloseHandle(file);
    }
}

}  // namespace

WriteResult ReplaceFileAtomically(const std::string& path, std::string_view bytes)
{
    const std::wstring target = osPath(path);
    if (target.empty() || target.back() == L'\\' || namesADevice(target))
        return WriteResult::CannotCreate;
    // A folder at the path is no file to replace, and a read-only file is
    // never replaced: the system's own file creation refuses both.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (replacing &&
        ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) || !isDiskFile(target)))
        return WriteResult::CannotCreate;

    // The temporary file sits beside the target, so the final move stays on
    // one volume and is a rename, never a copy.
    const std::size_t slash = target.find_last_of(L"\\:");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    sweepStaleTemporaries(folder);
    static std::atomic<unsigned> counter{0};
    const auto freshName = [&](const wchar_t* kind) {
        return folder + L"~horumina-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(counter.fetch_add(1)) + kind;
    };

    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = freshName(L".tmp");
        file =
            CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return WriteResult::CannotCreate;
    }
    if (file == INVALID_HANDLE_VALUE)
        return WriteResult::CannotCreate;

    bool written = true;
    while (written && !bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
        DWORD done = 0;
        if (!WriteFile(file, bytes.data(), chunk, &done, nullptr) || done == 0)
            written = false;
        else
            bytes.remove_prefix(done);
    }
    written = written && FlushFileBuffers(file);
    const bool closed = CloseHandle(file) != 0;
    if (!written || !closed) {
        DeleteFileW(temp.c_str());
        return WriteResult::WriteFailed;
    }

    if (replacing) {
        // ReplaceFileW keeps what the user set up on the file: its
        // attributes, access control list and alternate streams. The earlier
        // file passes through a backup name, so that a failed replace can
        // always give it back its own.
        // The attributes go over first as well: not every ReplaceFileW
        // (wine's) carries them.
        constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (attributes & kept)
            SetFileAttributesW(temp.c_str(), attributes & kept);
        const std::wstring backup = freshName(L".old");
        if (ReplaceFileW(target.c_str(), temp.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr)) {
            DeleteFileW(backup.c_str());
            return WriteResult::Ok;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            MoveFileExW(backup.c_str(), target.c_str(), 0);
        if (error != ERROR_FILE_NOT_FOUND) {  // not gone meanwhile: nothing else to try
            DeleteFileW(temp.c_str());
            return WriteResult::CannotCreate;
        }
    }
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return WriteResult::CannotCreate;
    }
    return WriteResult::Ok;
}

int CreateDirectoryOneLevel(const std::string& path)
{
    if (CreateDirectoryW(osPath(path).c_str(), nullptr))
        return 0;
    return static_cast<int>(GetLastError());
}

bool PathExists(const std::string& path)
{
    return !path.empty() && GetFileAttributesW(osPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace horumina::platform
