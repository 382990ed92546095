// UTF-8 and UTF-16 at the calls into Win32; "/" is taken as "\" on the way in.

#include "OsPath.h"
#include "platform/Files.h"

#include <windows.h>

namespace horumina::platform {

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
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    if (n <= 0)
        return narrow;
    narrow.resize(static_cast<std::size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), n, nullptr,
                        nullptr);
    return narrow;
}

std::wstring osPath(std::string_view path)
{
    std::wstring wide = Widen(path);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

}  // namespace horumina::platform

namespace horumina::platform {

// A Windows name never holds "\": every path is read one way.
std::vector<std::string> ConflictingReadings(std::string_view)
{
    return {};
}

}  // namespace horumina::platform
