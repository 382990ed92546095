#pragma once
// The running program: its path, its arguments, its user, where it runs from;
// and a file's own path, as the system compares two.

#include "platform/Client.h"

#include <string>
#include <vector>

namespace horumina::platform {

// The program's own arguments as UTF-8 (Windows: read from the UTF-16
// command line, so that a name outside the ANSI code page comes whole).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The running program's full path.
std::string ProgramPath();

// The file's own full path, the same however `path` spells it: Windows the
// final path of a handle open on it (long names, the file system's case, a
// UNC path for a network drive, no "\\?\"), for a file that cannot be
// opened its full path with long names; POSIX as given.
std::string OwnPath(const std::string& path);

// OwnPath in the form in which the system compares two paths: Windows
// upper-cased as file names compare; POSIX as given.
std::string PathIdentity(const std::string& path);

// The user this process runs as, as a task names it ("PC\taro": the name
// Windows gives the process's account), "" when unknown.
std::string SignedInUser();

// Whether `path` lies inside the user's temporary folder (Windows: the one
// GetTempPath names, long names compared without regard to case; POSIX:
// TMPDIR, else /tmp), where a zip viewer unpacks a program it starts.
bool IsInTemporaryFolder(const std::string& path);

}  // namespace horumina::platform
