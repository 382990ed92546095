#pragma once
// A program started for an unattended run and watched while it runs.

#include "platform/Client.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace horumina::platform {

// What an unattended run starts.
struct WatchedCommand {
    std::string program;                 // full path
    std::string commandLine;             // Windows: the whole command line, as the program reads it
    std::vector<std::string> arguments;  // POSIX: the arguments after the program
    std::string workingFolder;           // "": this process's
    // Variables set for the program over this process's environment.
    std::vector<std::pair<std::string, std::string>> environment;
};

// The command that runs a batch file unattended: the system's cmd.exe with
// /d (no AutoRun of the user's) and the path quoted whole, so that every
// character a path may hold reaches cmd as it is. None where the system has
// no cmd (POSIX).
std::optional<WatchedCommand> BatchFileCommand(const std::string& scriptPath);

// A program started for an unattended run: its standard input the null
// device, its standard output and errors one pipe read here, no window. It
// and every process it starts are ended together (Windows: a job that ends
// them when its last handle closes, also when this process ends; POSIX: a
// process group of its own), by Kill or when the object goes.
class WatchedProcess {
public:
    virtual ~WatchedProcess() = default;

    struct Output {
        enum class Kind {
            Bytes,   // `bytes` holds what came
            Quiet,   // nothing came within the wait
            Closed,  // no process holds the pipe any more
        } kind = Kind::Quiet;
        std::string bytes;
    };
    // Waits at most `waitMs` for output.
    virtual Output Read(int waitMs) = 0;
    // The program's exit code once it has ended (its own, not that of what it
    // started), waiting at most `waitMs`.
    virtual std::optional<std::uint32_t> ExitCode(int waitMs) = 0;
    // Ends the program and everything it started.
    virtual void Kill() = 0;
};

// Starts the command, or gives nullptr and the system's error code in `error`.
std::unique_ptr<WatchedProcess> StartWatchedProcess(const WatchedCommand& command, int& error);

}  // namespace horumina::platform
