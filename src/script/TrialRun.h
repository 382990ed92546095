#pragma once
// The trial run (確認): the batch file and the destination folder, each
// started as a command line and left to run on its own.

#include <chrono>
#include <optional>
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

// Where the trial run's command lines go. The main window is given one: the
// system's, which starts them, or a test's, which notes them down.
class TCommandLines {
public:
    virtual ~TCommandLines() = default;
    virtual void Start(const std::string& commandLine) = 0;
};

// Starts each line with StartCommandLine.
TCommandLines& SystemCommandLines();

// The trial run's second step: the destination opened in the file manager.
// The batch file's XCOPY may be what makes the destination, and a file
// manager asked for a folder that is not there yet shows another one or
// none. So the folder is opened once it exists, or, when it has not appeared
// within kPatience, its nearest existing parent. A destination with no
// existing parent at all (empty, a bare name) is handed on at once, as typed.
class TrialRunFolder {
public:
    static constexpr std::chrono::milliseconds kPatience{10000};

    explicit TrialRunFolder(std::string destinationPath, TCommandLines& lines = SystemCommandLines());

    // The command line that opens the folder, asked `waited` after the
    // script was started; nothing while it is still worth waiting.
    std::optional<std::string> CommandLineAfter(std::chrono::milliseconds waited) const;

    // Starts that command line once it is decided; true when it was started
    // (or had been already), so that the caller stops asking.
    bool OpenWhenReady(std::chrono::milliseconds waited);

private:
    std::string destination_;
    std::string nearestParent_;  // "" when no parent exists
    TCommandLines* lines_;
    bool opened_ = false;
};

// Starts the script's command line through `lines`, then asks the
// destination's step once (the caller goes on asking until it is done). A
// script path that names two existing files is not started:
// EAmbiguousPathError is raised after the destination's step was asked, so
// the folder still opens.
void StartTrialRun(std::string_view scriptPath, TrialRunFolder& destination, TCommandLines& lines);

}  // namespace horumina
