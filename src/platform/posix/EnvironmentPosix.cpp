// The process's environment, on POSIX.

#include "platform/Environment.h"

#include <algorithm>
#include <string_view>

extern char** environ;

namespace horumina::platform {

std::optional<std::string> EnvironmentValue(std::string_view name)
{
    if (name.empty() || name.find('=') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        const std::size_t equals = variable.find('=');
        const std::string_view variableName = variable.substr(0, equals);
        if (variableName.size() == name.size() &&
            std::equal(name.begin(), name.end(), variableName.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return std::string(equals == std::string_view::npos ? std::string_view()
                                                                : variable.substr(equals + 1));
    }
    return std::nullopt;
}

bool IsEnvironmentVariable(std::string_view name)
{
    return EnvironmentValue(name).has_value();
}

}  // namespace horumina::platform
