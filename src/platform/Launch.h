#pragma once
// Starting the trial run's programs, each on its own.

#include "platform/Client.h"

#include <string>
#include <vector>

namespace horumina::platform {

// What to start: a folder to open in the file manager, or one path, unsplit,
// for the system's opener.
struct Launch {
    enum class Kind { OpenInFileManager, OpenWithSystem } kind;
    std::string path;
    bool operator==(const Launch&) const = default;
};

// Starts what the launch names, detached and never waited for. A failure is
// silent: nothing looks at the result.
void StartLaunch(const Launch& launch);

// The programs that carry out a Launch on this system (program, arguments).
std::vector<std::string> LaunchArguments(const Launch& launch);

}  // namespace horumina::platform
