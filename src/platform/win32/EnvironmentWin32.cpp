// The process's environment, on Windows.

#include "OsPath.h"
#include "platform/Platform.h"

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

}  // namespace horumina::platform
