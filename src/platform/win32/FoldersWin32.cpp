// The folders that the shell namespace asks of Windows.

#include "OsPath.h"
#include "platform/Folders.h"

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <optional>
#include <string>
#include <vector>

namespace horumina::platform {

namespace {

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool isDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// "X:\" and the "\\server\share\" root of a network share.
bool isRoot(std::wstring_view path)
{
    if (path.size() == 3 && path[1] == L':' && isSeparator(path[2]))
        return (path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z');
    if (path.size() < 5 || !isSeparator(path[0]) || !isSeparator(path[1]) || !isSeparator(path.back()))
        return false;
    const std::wstring_view inner = path.substr(2, path.size() - 3);  // "server\share"
    const std::size_t sep = inner.find_first_of(L"\\/");
    return sep != std::wstring_view::npos && sep > 0 && sep + 1 < inner.size() &&
           inner.find_first_of(L"\\/", sep + 1) == std::wstring_view::npos;
}

// The handed-out form: "\" separators, no final one except on a root.
std::wstring handedOut(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    while (path.size() > 1 && path.back() == L'\\' && !isRoot(path))
        path.pop_back();
    return path;
}

std::wstring knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR raw = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &raw)) && raw)
        path = handedOut(raw);
    CoTaskMemFree(raw);
    return path;
}

SpecialFolderLocation existingFolder(REFKNOWNFOLDERID id)
{
    const std::wstring path = knownFolder(id);
    if (path.empty() || !isDirectory(path))
        return {};
    return {SpecialFolderLocation::Kind::FileSystem, Narrow(path)};
}

std::vector<Place> drives()
{
    std::vector<Place> out;
    std::wstring buffer(128, L'\0');
    DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n > buffer.size()) {
        buffer.assign(n, L'\0');
        n = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    if (n == 0 || n > buffer.size())
        return out;
    for (const wchar_t* root = buffer.c_str(); *root; root += wcslen(root) + 1) {
        SHFILEINFOW info{};
        std::string name;
        if (SHGetFileInfoW(root, 0, &info, sizeof info, SHGFI_DISPLAYNAME) && info.szDisplayName[0])
            name = Narrow(info.szDisplayName);
        else
            name = Narrow(root);
        out.push_back({Narrow(root), std::move(name)});
    }
    return out;
}

// Whether a found entry is a subfolder that a listing shows. A link keeps
// the directory mark even when its target is gone: ask for the target.
bool isListedSubfolder(const std::wstring& folder, const WIN32_FIND_DATAW& entry, bool includeHidden)
{
    const std::wstring_view name = entry.cFileName;
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == L"." || name == L"..")
        return false;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !includeHidden)
        return false;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return isDirectory(folder + L"\\" + std::wstring(name));
    return true;
}

// The name Explorer shows for a folder that may carry one of its own: the
// shell's, else the one its desktop.ini gives ("@file,-id" read from the
// file's resources); "" where it is the folder's own `name`.
std::wstring shownName(const std::wstring& path, const std::wstring& name)
{
    std::wstring shown;
    SHFILEINFOW info{};
    if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
        shown = info.szDisplayName;
    if (shown.empty() || shown == name) {
        wchar_t given[MAX_PATH] = {};
        GetPrivateProfileStringW(L".ShellClassInfo", L"LocalizedResourceName", L"", given, MAX_PATH,
                                 (path + L"\\desktop.ini").c_str());
        shown = given;
        if (!shown.empty() && shown.front() == L'@') {
            wchar_t loaded[MAX_PATH] = {};
            shown = SUCCEEDED(SHLoadIndirectString(shown.c_str(), loaded, MAX_PATH, nullptr)) ? loaded : L"";
        }
    }
    return shown == name ? std::wstring() : shown;
}

// Calls `found` with the folder (no final separator) and each listed
// subfolder's entry until it returns false.
template <typename Found>
void forEachSubfolder(const std::string& folder, bool includeHidden, Found found)
{
    std::wstring base = osPath(folder);
    if (base.empty())
        return;
    if (base.back() == L'\\')
        base.pop_back();
    WIN32_FIND_DATAW entry;
    const HANDLE search =
        FindFirstFileExW((base + L"\\*").c_str(), FindExInfoBasic, &entry, FindExSearchLimitToDirectories,
                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (isListedSubfolder(base, entry, includeHidden) && !found(base, entry))
            break;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// "C:\x", "\\server\share", "\x" (the current drive's root) and "C:x"
// (that drive's current folder) carry their own anchor; anything else is
// relative to the base.
bool isRelative(std::wstring_view path)
{
    if (path.empty() || isSeparator(path[0]))
        return false;
    return !(path.size() >= 2 && path[1] == L':');
}

}  // namespace

SpecialFolderLocation LocateSpecialFolder(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::Desktop: return existingFolder(FOLDERID_Desktop);
    case SpecialFolder::MyComputer: return {SpecialFolderLocation::Kind::Virtual, {}};
    case SpecialFolder::Favorites: return existingFolder(FOLDERID_Favorites);
    case SpecialFolder::AppData: return existingFolder(FOLDERID_RoamingAppData);
    }
    return {};
}

std::vector<Place> SpecialFolderItems(SpecialFolder folder)
{
    if (folder == SpecialFolder::MyComputer)
        return drives();
    return {};
}

std::string HomeFolder()
{
    return Narrow(knownFolder(FOLDERID_Profile));
}

std::string HomeFolderDisplayName()
{
    const std::wstring profile = knownFolder(FOLDERID_Profile);
    SHFILEINFOW info{};
    if (profile.empty() || !SHGetFileInfoW(profile.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
        return {};
    return Narrow(info.szDisplayName);
}

std::string SystemDriveRoot()
{
    wchar_t windows[MAX_PATH + 1] = {};
    const UINT n = GetSystemWindowsDirectoryW(windows, MAX_PATH + 1);
    if (n < 3 || n > MAX_PATH || windows[1] != L':' || !isSeparator(windows[2]))
        return {};
    return Narrow(std::wstring{windows[0], L':', L'\\'});
}

std::string ResolveFolder(std::string_view text, const std::string& base)
{
    std::wstring path = osPath(text);
    if (path.empty())
        return {};
    if (isRelative(path)) {
        if (base.empty())
            return {};
        std::wstring anchor = osPath(base);
        if (anchor.back() != L'\\')
            anchor += L'\\';
        path = anchor + path;
    }
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return {};
    std::wstring full(n, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    if (written == 0 || written >= n)
        return {};
    full.resize(written);
    full = handedOut(full);
    return isDirectory(full) ? Narrow(full) : std::string();
}

std::string ChildPath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (path.empty() || (path.back() != '\\' && path.back() != '/'))
        path += '\\';
    path += name;
    return path;
}

bool IsDriveRoot(const std::string& path)
{
    return isRoot(Widen(path));
}

std::vector<Subfolder> ListSubfolders(const std::string& folder, bool includeHidden)
{
    std::vector<Subfolder> found;
    // The shell wants COM on the thread, which may be a worker's; entered
    // only for the first folder that is asked about.
    std::optional<HRESULT> apartment;
    forEachSubfolder(folder, includeHidden, [&](const std::wstring& base, const WIN32_FIND_DATAW& entry) {
        found.push_back({Narrow(entry.cFileName), {}});
        // Windows marks a folder that names itself read-only or system; only
        // those are asked, so a folder of plain subfolders costs no more.
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) {
            if (!apartment)
                apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
            found.back().displayName = Narrow(shownName(base + L"\\" + entry.cFileName, entry.cFileName));
        }
        return true;
    });
    if (apartment && SUCCEEDED(*apartment))
        CoUninitialize();
    return found;
}

bool HasSubfolders(const std::string& folder, bool includeHidden)
{
    bool any = false;
    forEachSubfolder(folder, includeHidden, [&](const std::wstring&, const WIN32_FIND_DATAW&) {
        any = true;
        return false;
    });
    return any;
}

bool RenameFolder(const std::string& path, std::string_view newName)
{
    std::wstring from = osPath(path);
    while (!from.empty() && from.back() == L'\\')
        from.pop_back();
    const std::size_t sep = from.rfind(L'\\');
    if (sep == std::wstring::npos || newName.empty())
        return false;
    const std::wstring to = from.substr(0, sep + 1) + Widen(newName);
    // Without MOVEFILE_REPLACE_EXISTING an existing entry of that name stays.
    return MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
}

}  // namespace horumina::platform
