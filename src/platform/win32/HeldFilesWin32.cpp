// The files of an unattended run on Windows, each held by a handle whose
// share mode keeps everyone else from writing, renaming or deleting it while
// the run needs it as it read or wrote it.

#include "OsPath.h"
#include "platform/HeldFiles.h"
#include "platform/ReadUpTo.h"

#include <windows.h>

#include <algorithm>

namespace horumina::platform {

namespace {

class HandleFile final : public HeldFile {
public:
    explicit HandleFile(HANDLE handle) : handle_(handle) {}
    ~HandleFile() override { CloseHandle(handle_); }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

class HandleOutput final : public OutputFile {
public:
    explicit HandleOutput(HANDLE handle) : handle_(handle) {}
    ~HandleOutput() override { CloseHandle(handle_); }

    bool Write(std::string_view bytes) override
    {
        while (!bytes.empty()) {
            DWORD wrote = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
            if (!WriteFile(handle_, bytes.data(), chunk, &wrote, nullptr) || wrote == 0)
                return false;
            bytes.remove_prefix(wrote);
        }
        return true;
    }

private:
    HANDLE handle_;
};

std::ptrdiff_t readSome(HANDLE handle, char* into, std::size_t most)
{
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(most, 1u << 20));
    return ReadFile(handle, into, want, &n, nullptr) ? static_cast<std::ptrdiff_t>(n) : -1;
}

}  // namespace

HeldRead ReadAndHold(const std::string& path, std::size_t limit)
{
    HeldRead held;
    const std::wstring file = osPath(path);
    // Read access only, others may read too: cmd opens the plan again for
    // every command it runs. Nobody may write, rename or delete it meanwhile.
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        held.error = static_cast<int>(GetLastError());
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            held.status = ReadResult::Status::Folder;
        return held;
    }
    auto hold = std::make_unique<HandleFile>(handle);
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return held;
    ReadResult read =
        ReadUpTo(limit, [handle](char* into, std::size_t most) { return readSome(handle, into, most); });
    held.status = read.status;
    if (held.status == ReadResult::Status::Ok) {
        held.bytes = std::move(read.bytes);
        held.hold = std::move(hold);
    }
    return held;
}

LogOpening OpenLogFile(const std::string& path, std::size_t headBytes,
                       const std::function<bool(std::string_view head)>& mayReplace)
{
    LogOpening opening;
    const std::wstring file = osPath(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The link itself, never what it leads to: FILE_FLAG_OPEN_REPARSE_POINT.
        // Others may read the log while it grows, and nobody may write to it.
        HANDLE handle =
            CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
            handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
                continue;  // made in between: looked at as it is now
            if (handle != INVALID_HANDLE_VALUE) {
                opening.result = LogOpening::Result::Opened;
                opening.file = std::make_unique<HandleOutput>(handle);
                return opening;
            }
        }
        if (handle == INVALID_HANDLE_VALUE) {
            opening.error = static_cast<int>(GetLastError());
            const DWORD attributes = GetFileAttributesW(file.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                opening.result = LogOpening::Result::Link;
            else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                opening.result = LogOpening::Result::NotReplaceable;
            return opening;
        }
        HandleOutput output(handle);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(handle, &info)) {
            opening.error = static_cast<int>(GetLastError());
            return opening;
        }
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || info.nNumberOfLinks > 1) {
            opening.result = LogOpening::Result::Link;
            return opening;
        }
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || GetFileType(handle) != FILE_TYPE_DISK) {
            opening.result = LogOpening::Result::NotReplaceable;
            return opening;
        }
        const std::optional<std::string> head = ReadHead(
            headBytes, [handle](char* into, std::size_t most) { return readSome(handle, into, most); });
        if (!head) {
            opening.error = static_cast<int>(GetLastError());
            return opening;
        }
        if (!mayReplace(*head)) {
            opening.result = LogOpening::Result::NotReplaceable;
            return opening;
        }
        LARGE_INTEGER start{};
        if (!SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !SetEndOfFile(handle)) {
            opening.error = static_cast<int>(GetLastError());
            return opening;
        }
        HANDLE own = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &own, 0, FALSE,
                             DUPLICATE_SAME_ACCESS)) {
            opening.error = static_cast<int>(GetLastError());
            return opening;
        }
        opening.result = LogOpening::Result::Opened;
        opening.file = std::make_unique<HandleOutput>(own);
        return opening;
    }
    opening.error = ERROR_FILE_EXISTS;
    return opening;
}

bool WriteNewFile(const std::string& path, std::string_view bytes, int& error)
{
    const std::wstring file = osPath(path);
    // CREATE_NEW: a name that is taken (by anyone, by a link) is never written through.
    const HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = static_cast<int>(GetLastError());
        return false;
    }
    bool written;
    {
        HandleOutput out(handle);
        written = out.Write(bytes) && FlushFileBuffers(handle);
        error = written ? 0 : static_cast<int>(GetLastError());
    }
    if (!written)
        DeleteFileW(file.c_str());
    return written;
}

bool RemoveFile(const std::string& path)
{
    return DeleteFileW(osPath(path).c_str()) != 0;
}

std::unique_ptr<HeldFile> LockExclusively(const std::string& path, bool& heldByAnother, int& error)
{
    heldByAnother = false;
    error = 0;
    // No sharing at all: a second process cannot open it while this one
    // lives, and the system closes the handle when the process ends.
    const HANDLE handle =
        CreateFileW(osPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = static_cast<int>(GetLastError());
        heldByAnother = error == ERROR_SHARING_VIOLATION;
        return nullptr;
    }
    return std::make_unique<HandleFile>(handle);
}

}  // namespace horumina::platform
