// Reading a saved batch file on Windows.

#include "OsPath.h"
#include "platform/Files.h"

#include <windows.h>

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
    // One byte past the limit tells a file of exactly the limit from a larger one.
    std::string bytes(limit + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 20));
        DWORD n = 0;
        if (!ReadFile(handle, bytes.data() + got, want, &n, nullptr)) {
            CloseHandle(handle);
            return result;
        }
        if (n == 0)
            break;
        got += n;
    }
    CloseHandle(handle);
    if (got > limit) {
        result.status = ReadResult::Status::TooLarge;
        return result;
    }
    bytes.resize(got);
    result.status = ReadResult::Status::Ok;
    result.bytes = std::move(bytes);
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
