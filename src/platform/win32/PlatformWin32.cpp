// The Windows side of the platform layer. UTF-8 inside, UTF-16 at every call
// into Win32; "/" is taken as "\" on the way in.

#include "Platform.h"

#include <windows.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <string>

namespace platform {

namespace {

// One decoded UTF-8 character: its code point (U+FFFD when the bytes are no
// UTF-8) and how many bytes it took.
struct Decoded {
    char32_t character;
    std::size_t length;
    bool valid;
};

Decoded decodeAt(std::string_view s, std::size_t pos)
{
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80)
        return {b, 1, true};
    const int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || pos + extra >= s.size())
        return {0xFFFD, 1, false};
    char32_t c = b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto n = static_cast<unsigned char>(s[pos + i]);
        if ((n & 0xC0) != 0x80)
            return {0xFFFD, 1, false};
        c = (c << 6) | (n & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0xFFFD, 1, false};
    return {c, static_cast<std::size_t>(extra) + 1, true};
}

void appendUtf16(std::wstring& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<wchar_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (c >> 10));
        out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    }
}

// Code page 932 bytes of UTF-16 text, or false when a character had to fall
// back to the default character (or the conversion failed outright).
bool toCp932(const std::wstring& wide, std::string& out)
{
    out.clear();
    if (wide.empty())
        return true;
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return false;
    out.resize(static_cast<std::size_t>(n));
    usedDefault = FALSE;
    const int written = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                            out.data(), n, nullptr, &usedDefault);
    if (written != n || usedDefault)
        return false;
    return true;
}

std::wstring Widen(std::string_view utf8)
{
    std::wstring wide;
    if (utf8.empty())
        return wide;
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0)
        return wide;
    wide.resize(static_cast<std::size_t>(n));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string Narrow(std::wstring_view utf16)
{
    std::string narrow;
    if (utf16.empty())
        return narrow;
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr,
                                      nullptr);
    if (n <= 0)
        return narrow;
    narrow.resize(static_cast<std::size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), n, nullptr, nullptr);
    return narrow;
}

// A path as Win32 takes it: UTF-16, with "\" for every "/".
std::wstring osPath(std::string_view path)
{
    std::wstring wide = Widen(path);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

}  // namespace

Cp932Result EncodeCp932(std::string_view utf8)
{
    Cp932Result result;

    // Decode by hand first: MultiByteToWideChar would quietly turn broken
    // bytes into U+FFFD, and a "?" must never stand in for a character.
    std::wstring wide;
    wide.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Decoded d = decodeAt(utf8, pos);
        if (!d.valid) {
            result.badCharacter = 0xFFFD;
            // A character that comes before the broken bytes and that the
            // code page cannot hold is the first fault; look for it below.
            break;
        }
        appendUtf16(wide, d.character);
        pos += d.length;
    }

    std::string bytes;
    if (result.badCharacter == 0 && toCp932(wide, bytes)) {
        result.ok = true;
        result.bytes = std::move(bytes);
        return result;
    }

    // Something failed: name the first character that cannot go through on
    // its own (or the broken bytes, when nothing before them failed).
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Decoded d = decodeAt(utf8, pos);
        if (!d.valid) {
            result.badCharacter = 0xFFFD;
            return result;
        }
        std::wstring one;
        appendUtf16(one, d.character);
        std::string ignored;
        if (!toCp932(one, ignored)) {
            result.badCharacter = d.character;
            return result;
        }
        pos += d.length;
    }
    if (result.badCharacter == 0)
        result.badCharacter = 0xFFFD;  // the code page refused the text as a whole
    return result;
}

WriteResult ReplaceFileAtomically(const std::string& path, std::string_view bytes)
{
    const std::wstring target = osPath(path);
    if (target.empty() || target.back() == L'\\')
        return WriteResult::CannotCreate;
    // A folder at the path is no file to replace, and a read-only file is
    // never replaced: the system's own file creation refuses both.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (replacing && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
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
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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

std::vector<std::string> LaunchArguments(const Launch& launch)
{
    std::string path = launch.path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    if (launch.kind == Launch::Kind::OpenInFileManager)
        return {"explorer.exe", path};
    // The path itself, opened with the shell's "open" verb.
    return {path};
}

namespace detail {

namespace {

// Started with the shell's "open" verb and a shown window, like WinExec;
// never waited for. No error box either: a failed start is silent.
void shellOpen(const std::wstring& file, const std::wstring& parameters)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOW;
    ShellExecuteExW(&info);
}

}  // namespace

void StartLaunch(const Launch& launch)
{
    const std::vector<std::string> args = LaunchArguments(launch);
    if (args.size() == 1) {
        shellOpen(Widen(args[0]), {});
        return;
    }
    // Explorer splits its command line at blanks outside double quotes and
    // knows no escapes, so the path goes in one pair of quotes. A Windows path
    // cannot hold a double quote; one in the text would only split it.
    std::wstring argument = L"\"";
    for (wchar_t c : Widen(args[1]))
        if (c != L'"')
            argument += c;
    argument += L'"';
    shellOpen(Widen(args[0]), argument);
}

}  // namespace detail

}  // namespace platform

// --- Folders ------------------------------------------------------------------

namespace platform {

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
        out.push_back({Narrow(root), std::move(name), true});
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

// Calls `found` with each listed subfolder's name until it returns false.
template <typename Found>
void forEachSubfolder(const std::string& folder, bool includeHidden, Found found)
{
    std::wstring base = osPath(folder);
    if (base.empty())
        return;
    if (base.back() == L'\\')
        base.pop_back();
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileExW((base + L"\\*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchLimitToDirectories, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (isListedSubfolder(base, entry, includeHidden) && !found(entry.cFileName))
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

std::vector<std::string> ListSubfolders(const std::string& folder, bool includeHidden)
{
    std::vector<std::string> names;
    forEachSubfolder(folder, includeHidden, [&](const wchar_t* name) {
        names.push_back(Narrow(name));
        return true;
    });
    return names;
}

bool HasSubfolders(const std::string& folder, bool includeHidden)
{
    bool any = false;
    forEachSubfolder(folder, includeHidden, [&](const wchar_t*) {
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

}  // namespace platform
