// The process's environment, on POSIX.

#include "platform/Platform.h"

#include <algorithm>
#include <string_view>

extern char** environ;

namespace horumina::platform {

bool IsEnvironmentVariable(std::string_view name)
{
    if (name.empty() || name.find('=') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        const std::string_view variableName = variable.substr(0, variable.find('='));
        if (variableName.size() == name.size() &&
            std::equal(name.begin(), name.end(), variableName.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return true;
    }
    return false;
}

}  // namespace horumina::platform
