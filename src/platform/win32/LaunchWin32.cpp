// Starting what a trial-run command line names, on Windows.

#include "OsPath.h"
#include "platform/Launch.h"

// windows.h first: the other system headers build on it.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

namespace horumina::platform {

std::vector<std::string> LaunchArguments(const Launch& launch)
{
    std::string path = launch.path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    if (launch.kind == Launch::Kind::OpenInFileManager)
        return {"explorer.exe", path};
    // The path itself, opened with the shell's "open" verb.
    return {path};
}

namespace {

// Started with the shell's "open" verb and a shown window, like WinExec;
// never waited for. No error box either: a failed start is silent.
void shellOpen(const std::wstring& file, const std::wstring& parameters)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOW;
    ShellExecuteExW(&info);
}

}  // namespace

void StartLaunch(const Launch& launch)
{
    const std::vector<std::string> args = LaunchArguments(launch);
    if (args.size() == 1) {
        shellOpen(Widen(args[0]), {});
        return;
    }
    // Explorer splits its command line at blanks outside double quotes and
    // knows no escapes, so the path goes in one pair of quotes. A Windows path
    // cannot hold a double quote; one in the text would only split it.
    std::wstring argument = L"\"";
    for (wchar_t c : Widen(args[1]))
        if (c != L'"')
            argument += c;
    argument += L'"';
    shellOpen(Widen(args[0]), argument);
}

}  // namespace horumina::platform
