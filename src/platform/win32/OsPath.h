#pragma once
// What the Win32 files of the platform layer share: UTF-8 inside, UTF-16 at
// every call into Win32.

#include <string>
#include <string_view>

namespace horumina::platform {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// A path as Win32 takes it: UTF-16, with "\" for every "/".
std::wstring osPath(std::string_view path);

}  // namespace horumina::platform
