#pragma once
// What the POSIX files of the platform layer share.

#include <string>
#include <string_view>

namespace horumina::platform {

// The path as the OS gets it: a "\" is read as a separator except inside the
// name of an existing entry (see Platform.h).
std::string osPath(std::string_view path);

}  // namespace horumina::platform
