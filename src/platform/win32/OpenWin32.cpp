// Reading a saved batch file on Windows.

#include "OsPath.h"
#include "platform/Files.h"
#include "platform/ReadUpTo.h"

#include <windows.h>

#include <algorithm>

namespace horumina::platform {

ReadResult ReadFileUpTo(const std::string& path, std::size_t limit)
{
    ReadResult result;
    const std::wstring file = osPath(path);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result.status = ReadResult::Status::Folder;
        return result;
    }
    // Others may go on reading and writing it: the file is only looked at.
    HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return result;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return result;
    }
    result = ReadUpTo(limit, [handle](char* into, std::size_t most) -> std::ptrdiff_t {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(most, 1u << 20));
        return ReadFile(handle, into, want, &n, nullptr) ? static_cast<std::ptrdiff_t>(n) : -1;
    });
    CloseHandle(handle);
    return result;
}

FolderAndName SplitFolderAndName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string_view::npos) {
        // "C:name" lies in drive C's current folder.
        if (path.size() >= 2 && path[1] == ':')
            return {std::string(path.substr(0, 2)), std::string(path.substr(2))};
        return {std::string(), std::string(path)};
    }
    // A root keeps its separator: "C:\", "\".
    const bool root = slash == 0 || (slash == 2 && path[1] == ':');
    return {std::string(path.substr(0, root ? slash + 1 : slash)), std::string(path.substr(slash + 1))};
}

}  // namespace horumina::platform
