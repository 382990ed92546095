#pragma once
// The run's system for the suites: the system's own, with what a suite
// cannot have or must not touch put in its place. Where there is no cmd
// (POSIX), a batch file is handed to sh, which the suites' stand-in plans are
// written for: an entry's one-line file is an XCOPY line, and sh runs the
// suite's stand-in XCOPY from PATH. The user's own folder is one of the
// test's, notices are kept rather than shown, and a suite may say that the
// system has a task scheduler (so that who may change what runs is checked
// here too), move the clocks on, or fail a step on purpose.

#include "platform/RunSystem.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class StandInRunSystem : public horumina::platform::SystemRunSystem {
public:
    explicit StandInRunSystem(std::string privateFolder);

    std::vector<horumina::platform::RunNotice> notices;
    // Whether the system has a task scheduler: where it has, the run checks
    // who else may change what runs.
    bool taskScheduler = false;
    // The user's own folder; "" where it cannot be made.
    std::string privateFolder;
    // Added to the steady clock and to the time of day that files are
    // stamped with, so that a run can be made to have taken hours.
    std::chrono::milliseconds later{0};
    // Called with each batch file before it starts (its path); a suite may
    // change what is there, as someone else would in between.
    std::function<void(const std::string& batchFile)> beforeStart;
    // Fails opening the log as a full disk does (no log at all).
    bool logFails = false;
    // A folder that cannot be listed (as one that refuses the user).
    std::string unlistable;
    // Where the program a task starts lies, with what it loads: the build's
    // folder lies wherever the build does, so a suite names one of its own.
    std::vector<std::string> programFiles;
    // Fails every start of cmd with this system error (0: none).
    int startFails = 0;

    horumina::platform::LogOpening OpenLog(
        const std::string& path, std::size_t headBytes,
        const std::function<bool(std::string_view head)>& mayReplace) override;
    bool List(const std::string& folder, std::vector<horumina::platform::FolderEntry>& entries) override;
    std::optional<std::string> PrivateFolder(int& error) override;
    std::unique_ptr<horumina::platform::WatchedProcess> StartBatchFile(
        const std::string& batchFile, const std::string& folder,
        const std::vector<std::pair<std::string, std::string>>& environment, int& error) override;
    bool HasTaskScheduler() override;
    std::vector<std::string> ProgramFiles() override;
    std::chrono::steady_clock::time_point Steady() override;
    std::int64_t FileTimeNow() override;
    void Notify(const horumina::platform::RunNotice& notice) override;
};

}  // namespace testsupport
