// The process's environment, on Windows.

#include "OsPath.h"
#include "platform/Environment.h"

#include <windows.h>

#include <string_view>

namespace horumina::platform {

bool IsEnvironmentVariable(std::string_view name)
{
    if (name.empty() || name.find('=') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    // The size a value needs, its NUL included; 0 when there is no such variable.
    return GetEnvironmentVariableW(Widen(name).c_str(), nullptr, 0) > 0;
}

std::optional<std::string> EnvironmentValue(std::string_view name)
{
    if (!IsEnvironmentVariable(name))
        return std::nullopt;
    const std::wstring wide = Widen(name);
    // The value may change between the two calls: asked until it fits.
    for (DWORD size = 256;;) {
        std::wstring value(size, L'\0');
        SetLastError(0);
        const DWORD n = GetEnvironmentVariableW(wide.c_str(), value.data(), size);
        if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
            return std::nullopt;
        if (n < size) {
            value.resize(n);
            return Narrow(value);
        }
        size = n;
    }
}

}  // namespace horumina::platform
