// Saving and folder creation on Windows.

#include "OsPath.h"
#include "platform/ErrorCodes.h"
#include "platform/Platform.h"

#include <windows.h>

#include <atomic>
#include <string>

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
