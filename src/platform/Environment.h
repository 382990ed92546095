#pragma once
// The process's environment variables.

#include "platform/Client.h"

#include <optional>
#include <string>
#include <string_view>

namespace horumina::platform {

// Whether `name` is a variable of this process's environment, compared
// without regard to case as cmd compares names (POSIX: ASCII case, over the
// names of the process's environment). Never for an empty name or one that
// holds "=" or NUL.
bool IsEnvironmentVariable(std::string_view name);

// The value of the process's environment variable `name` (compared as
// IsEnvironmentVariable compares), or none.
std::optional<std::string> EnvironmentValue(std::string_view name);

}  // namespace horumina::platform
