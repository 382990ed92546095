#pragma once
// The operating system as ホルミナ needs it. Standard C++ only; one source
// file per system (posix/, win32/) implements it. Every text is UTF-8.
// Paths may use "\" or "/" as separator: the system composes paths with "\",
// and the POSIX side turns it into "/" just before each call into the OS.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// --- Text -------------------------------------------------------------------

// UTF-8 to code page 932 (Shift-JIS as Windows writes it). On failure `ok` is
// false and `badCharacter` names the first character that the code page
// cannot hold (U+FFFD for bytes that are no UTF-8).
struct Cp932Result {
    bool ok = false;
    std::string bytes;
    char32_t badCharacter = 0;
};
Cp932Result EncodeCp932(std::string_view utf8);

// --- Files ------------------------------------------------------------------

enum class WriteResult {
    Ok,
    CannotCreate,  // folder missing or refusing us, a directory at the path, bad name
    WriteFailed,   // the bytes did not all go to disk (a full disk, a size limit)
};

// Replaces the file at `path` whole with `bytes`: written to a temporary file
// in the same folder, flushed, then renamed over the target. Whatever fails,
// an earlier file at `path` stays as it was and no temporary file is left.
WriteResult ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Creates one directory level. Returns 0, or the system's error code in the
// Windows numbering: 183 exists already, 3 a missing parent, 5 refused,
// 123 a bad name. Other POSIX errors map to codes that collide with none of
// those (see PlatformPosix.cpp).
int CreateDirectoryOneLevel(const std::string& path);

// --- Processes --------------------------------------------------------------

// How a command line of the trial run is read. A line beginning with
// "explorer " opens the rest, one path unsplit, in the file manager; any other
// line is one path, unsplit, handed to the system's opener.
struct Launch {
    enum class Kind { OpenInFileManager, OpenWithSystem } kind;
    std::string path;
    bool operator==(const Launch&) const = default;
};
Launch InterpretCommandLine(std::string_view commandLine);

// Starts what the command line names, detached and never waited for. A failure
// is silent: nothing looks at the result.
void StartCommandLine(const std::string& commandLine);

// Tests observe the trial run here instead of launching programs. Pass an
// empty function to launch for real again.
void SetCommandLineHookForTesting(std::function<void(const std::string&)> hook);

// The programs that carry out a Launch on this system (program, arguments).
std::vector<std::string> LaunchArguments(const Launch& launch);

}  // namespace platform
