// The user's own folder for a run's files on Windows: under the user's local
// application data, each folder of ours made with a DACL that lets only the
// user, the administrators and SYSTEM in, inherited by what it holds.

#include "OsPath.h"
#include "platform/PrivateFolder.h"
#include "platform/win32/WriteAccessDecision.h"

#include <windows.h>

#include <sddl.h>
#include <shlobj.h>

namespace horumina::platform {

std::optional<std::string> PrivateRunFolder(int& error)
{
    error = 0;
    wchar_t* local = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &local)) || !local) {
        CoTaskMemFree(local);
        error = ERROR_PATH_NOT_FOUND;
        return std::nullopt;
    }
    std::wstring path(local);
    CoTaskMemFree(local);

    const std::string user = TokenUserSid();
    if (user.empty()) {
        error = ERROR_NO_SUCH_USER;
        return std::nullopt;
    }
    // Protected ("P"): nothing of the folder above is inherited.
    const std::wstring sddl = L"D:P(A;OICI;FA;;;" + Widen(user) + L")(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                              nullptr)) {
        error = static_cast<int>(GetLastError());
        return std::nullopt;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    for (const wchar_t* name : {L"\\Horumina", L"\\run"}) {
        path += name;
        if (!CreateDirectoryW(path.c_str(), &attributes) && GetLastError() != ERROR_ALREADY_EXISTS) {
            error = static_cast<int>(GetLastError());
            LocalFree(descriptor);
            return std::nullopt;
        }
    }
    LocalFree(descriptor);
    return Narrow(path);
}

}  // namespace horumina::platform
