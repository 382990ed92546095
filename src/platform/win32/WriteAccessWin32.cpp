// Who may change a file or folder on Windows: its owner and its DACL, read
// through a handle opened for READ_CONTROL (and the attributes, to tell a
// folder), never for more.
//
// Trusted are the user, the administrators and SYSTEM (both may do anything
// on the machine already) and TrustedInstaller, which owns the system's own
// files and folders: whoever runs as it could replace Windows itself.
// Anyone else holding a right that changes what runs is a refusal, whether
// the entry is the object's own or inherited. How the DACL is read:
// - Entries are applied in their order, as the system's access check does: a
//   deny entry takes its rights away from an allow entry after it, when it
//   names the allow entry's SID or Everyone (a deny for another group leaves
//   out members that are not in it, so it takes nothing away).
// - Inherit-only entries are only passed on to what a folder will hold: they
//   do not apply to the object itself.
// - CREATOR OWNER and CREATOR GROUP on the object itself match no account:
//   the system puts the creator's own SID in their place when it passes them
//   on. OWNER RIGHTS grants to the owner, which is trusted by then (any
//   other owner is a refusal of its own, since an owner may always rewrite
//   the DACL).
// - A conditional allow entry counts as granting, a conditional deny entry
//   as taking nothing away: whether the condition holds is not known here.
// - No DACL at all lets everyone do anything. An entry of another type (the
//   object entries of the directory service, anything newer) is not
//   understood, and the object is refused rather than guessed about.
// Writing extended attributes or plain attributes (read-only, times) is no
// refusal: neither changes what a file holds.

#include "platform/Folders.h"
#include "platform/WriteAccess.h"
#include "platform/win32/OsPath.h"
#include "platform/win32/WriteAccessDecision.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shlwapi.h>

#include <vector>

namespace horumina::platform {

namespace {

// The trusted installer's service SID: the same on every Windows.
constexpr wchar_t kTrustedInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

std::string systemText(DWORD code)
{
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text = n > 0 && buffer ? std::wstring(buffer, n) : std::wstring();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return Narrow(text);
}

std::string sidText(PSID sid)
{
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return {};
    std::string result = Narrow(text);
    LocalFree(text);
    return result;
}

// "DOMAIN\name" as the system shows an account, "name" where it has no
// domain (Everyone), the SID where it has no name at all.
std::string accountName(PSID sid)
{
    wchar_t name[512] = {};
    wchar_t domain[512] = {};
    DWORD nameLength = 512;
    DWORD domainLength = 512;
    SID_NAME_USE use;
    if (!LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use) || !name[0])
        return sidText(sid);
    return domain[0] ? Narrow(std::wstring(domain) + L"\\" + name) : Narrow(name);
}

// A well-known SID in a buffer of its own.
class KnownSid {
public:
    explicit KnownSid(WELL_KNOWN_SID_TYPE type)
    {
        DWORD size = sizeof buffer_;
        if (!CreateWellKnownSid(type, nullptr, buffer_, &size))
            buffer_[0] = 0;
    }
    PSID get() { return buffer_[0] ? buffer_ : nullptr; }

private:
    BYTE buffer_[SECURITY_MAX_SID_SIZE]{};
};

bool sameSid(PSID a, PSID b)
{
    return a && b && EqualSid(a, b);
}

bool isTrusted(PSID sid, PSID user)
{
    if (sameSid(sid, user) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
        IsWellKnownSid(sid, WinLocalSystemSid))
        return true;
    PSID installer = nullptr;
    if (!ConvertStringSidToSidW(kTrustedInstaller, &installer))
        return false;
    const bool trusted = sameSid(sid, installer);
    LocalFree(installer);
    return trusted;
}

bool matchesNoAccount(PSID sid)
{
    return IsWellKnownSid(sid, WinCreatorOwnerSid) || IsWellKnownSid(sid, WinCreatorGroupSid) ||
           IsWellKnownSid(sid, WinCreatorOwnerRightsSid);
}

unsigned rightsOf(ACCESS_MASK mask, bool folder)
{
    const bool all = mask & GENERIC_ALL;
    const bool write = all || (mask & GENERIC_WRITE);
    unsigned rights = 0;
    if (write || (mask & FILE_WRITE_DATA))
        rights |= kWriteData;
    if (write || (mask & FILE_APPEND_DATA))
        rights |= kAppend;
    if (all || (mask & WRITE_DAC))
        rights |= kChangePermissions;
    if (all || (mask & WRITE_OWNER))
        rights |= kTakeOwnership;
    if (all || (mask & DELETE))
        rights |= kDelete;
    if (folder && (all || (mask & FILE_DELETE_CHILD)))
        rights |= kDeleteChildren;
    return rights;
}

unsigned everyRight(bool folder)
{
    return rightsOf(GENERIC_ALL, folder);
}

// This process's user, its SID kept in `buffer`; null when the token does
// not say (then only the administrators and the system are trusted).
PSID tokenUser(std::vector<BYTE>& buffer)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    buffer.assign(size ? size : 1, 0);
    const bool ok = GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    return ok ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid : nullptr;
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

WriteAccessFinding DecideWriteAccess(const std::string& path, void* descriptor, void* user, bool folder,
                                     unsigned counted)
{
    WriteAccessFinding finding;
    finding.path = path;
    const auto othersMayWrite = [&](PSID who, unsigned rights) {
        finding.kind = WriteAccess::OthersMayWrite;
        finding.who = accountName(who);
        finding.rights = rights;
        return finding;
    };

    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) || !owner) {
        finding.kind = WriteAccess::NotUnderstood;
        finding.code = -1;
        return finding;
    }
    if (!isTrusted(owner, user))
        return othersMayWrite(owner, kOwner);

    BOOL present = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !present || !dacl)
        return othersMayWrite(KnownSid(WinWorldSid).get(), everyRight(folder) & counted);

    struct Deny {
        PSID sid;
        unsigned rights;
    };
    std::vector<Deny> denies;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) {
            finding.kind = WriteAccess::NotUnderstood;
            finding.code = -1;
            return finding;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceFlags & INHERIT_ONLY_ACE)
            continue;
        bool allow = false;
        switch (header->AceType) {
        case ACCESS_ALLOWED_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: allow = true; break;
        case ACCESS_DENIED_ACE_TYPE: break;
        case ACCESS_DENIED_CALLBACK_ACE_TYPE: continue;
        default:
            finding.kind = WriteAccess::NotUnderstood;
            finding.code = header->AceType;
            return finding;
        }
        // The callback entries begin as the plain ones do: mask, then SID.
        auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = &ace->SidStart;
        unsigned rights = rightsOf(ace->Mask, folder) & counted;
        if (!allow) {
            denies.push_back({sid, rights});
            continue;
        }
        if (isTrusted(sid, user) || matchesNoAccount(sid))
            continue;
        for (const Deny& deny : denies) {
            if (sameSid(deny.sid, sid) || IsWellKnownSid(deny.sid, WinWorldSid))
                rights &= ~deny.rights;
        }
        if (rights)
            return othersMayWrite(sid, rights);
    }
    return finding;
}

std::string TokenUserSid()
{
    std::vector<BYTE> buffer;
    const PSID user = tokenUser(buffer);
    return user ? sidText(user) : std::string();
}

namespace {

WriteAccessFinding check(const std::string& path, unsigned counted)
{
    WriteAccessFinding finding;
    finding.path = path;
    const auto cannotBeRead = [&](DWORD code) {
        finding.kind = WriteAccess::CannotBeRead;
        finding.code = static_cast<int>(code);
        finding.message = systemText(code);
        return finding;
    };

    const std::wstring name = osPath(path);
    const Handle file(CreateFileW(name.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return cannotBeRead(GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info))
        return cannotBeRead(GetLastError());
    const bool folder = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    DWORD volumeFlags = 0;
    if (!GetVolumeInformationByHandleW(file.get(), nullptr, 0, nullptr, nullptr, &volumeFlags, nullptr, 0))
        return cannotBeRead(GetLastError());
    if (!(volumeFlags & FILE_PERSISTENT_ACLS)) {
        finding.kind = WriteAccess::NoPermissions;
        return finding;
    }

    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status =
        GetSecurityInfo(file.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                        &owner, nullptr, &dacl, nullptr, &descriptor);
    if (status != ERROR_SUCCESS)
        return cannotBeRead(status);

    std::vector<BYTE> userBuffer;
    finding = DecideWriteAccess(path, descriptor, tokenUser(userBuffer), folder, counted);
    LocalFree(descriptor);
    return finding;
}

}  // namespace

WriteAccessFinding CheckWriteAccess(const std::string& path)
{
    return check(path, ~0u);
}

WriteAccessFinding CheckFolderAbove(const std::string& path)
{
    // A drive's root cannot be renamed or taken away itself (the root of a
    // drive that Windows formatted lets Authenticated Users delete it): only
    // what it holds can.
    return check(path, IsDriveRoot(path) ? kRightsAbove & ~kDelete : kRightsAbove);
}

std::vector<std::string> FoldersAbove(const std::string& path)
{
    const std::wstring given = osPath(path);
    std::wstring full(GetFullPathNameW(given.c_str(), 0, nullptr, nullptr), L'\0');
    if (full.empty())
        return {};
    full.resize(GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    // The root stays whole, as "C:\" and "\\server\share\" are.
    const wchar_t* afterRoot = PathSkipRootW(full.c_str());
    if (!afterRoot)
        return {};
    const std::size_t rootLength = static_cast<std::size_t>(afterRoot - full.c_str());
    while (full.size() > rootLength && full.back() == L'\\')
        full.pop_back();
    std::vector<std::string> folders;
    while (full.size() > rootLength) {
        const std::size_t cut = full.find_last_of(L'\\');
        full.resize(cut == std::wstring::npos || cut < rootLength ? rootLength : cut);
        folders.push_back(Narrow(full));
    }
    return folders;
}

}  // namespace horumina::platform
