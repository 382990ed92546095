// The running program, its user, and a file's own path, as the system gives
// them.

#include "OsPath.h"
#include "platform/Program.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <vector>

namespace horumina::platform {

namespace {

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

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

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

bool IsInTemporaryFolder(const std::string& path)
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH)
        return false;
    // Both as names compare: a temporary folder is often named by its short
    // 8.3 form ("C:\Users\TAROYA~1\..."), and case does not count.
    std::string folder = PathIdentity(Narrow(std::wstring(temp, n)));
    if (folder.empty())
        return false;
    if (folder.back() != '\\')
        folder += '\\';
    const std::string file = PathIdentity(path);
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0;
}

}  // namespace horumina::platform
