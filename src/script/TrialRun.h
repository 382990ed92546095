#pragma once
// The trial run (確認): the batch file and the destination folder, each
// started as a command line and left to run on its own.

#include <functional>
#include <string>
#include <string_view>

namespace horumina::platform {
struct Launch;
}

namespace horumina {

// How a command line of the trial run is read: one beginning with
// kExplorerPrefix opens the rest, one path unsplit, in the file manager; any
// other line is one path, unsplit, for the system's opener. Nothing is split
// at blanks or quotes, so no part of a path can become a command.
platform::Launch InterpretCommandLine(std::string_view commandLine);

// Starts what the command line names, detached and never waited for. A
// failure is silent: nothing looks at the result.
void StartCommandLine(const std::string& commandLine);

// Starts both command lines of TrialRunCommands, the script first. A script
// path that names two existing files is not started: EAmbiguousPathError is
// raised after the destination folder was opened.
void StartTrialRun(std::string_view scriptPath, std::string_view destinationPath);

// Tests observe the command lines here instead of launching programs. Pass an
// empty function to launch for real again.
void SetCommandLineHookForTesting(std::function<void(const std::string&)> hook);

}  // namespace horumina
