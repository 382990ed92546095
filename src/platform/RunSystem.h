#pragma once
// Everything an unattended run asks of the system, behind one interface: the
// run itself is plain code over it. SystemRunSystem is the system's own; the
// suites put a stand-in behind it (a plan of sh lines where there is no cmd,
// a clock of their own, notices kept rather than shown, a task scheduler
// where the system has none).

#include "platform/Client.h"
#include "platform/HeldFiles.h"
#include "platform/LocalTime.h"
#include "platform/Tree.h"
#include "platform/WatchedProcess.h"
#include "platform/WriteAccess.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace horumina::platform {

// A notice to the signed-in user that a run needs a look.
struct RunNotice {
    std::string title;
    std::string text;         // one short line
    std::string openOnClick;  // what a click on it opens (the log, else a folder)
};

class RunSystem {
public:
    virtual ~RunSystem() = default;

    // The plan and the files beside it (HeldFiles.h, Tree.h).
    virtual HeldRead ReadAndHold(const std::string& path, std::size_t limit) = 0;
    virtual LogOpening OpenLog(const std::string& path, std::size_t headBytes,
                               const std::function<bool(std::string_view head)>& mayReplace) = 0;
    virtual std::optional<FileFacts> Facts(const std::string& path) = 0;
    virtual bool List(const std::string& folder, std::vector<FolderEntry>& entries) = 0;
    virtual std::optional<FileId> Id(const std::string& path) = 0;
    virtual bool SetLastWrite(const std::string& path, std::int64_t modified) = 0;

    // The run's own files, where only the user may write (PrivateFolder.h).
    virtual std::optional<std::string> PrivateFolder(int& error) = 0;
    virtual bool WriteNewFile(const std::string& path, std::string_view bytes, int& error) = 0;
    // A small file of the run's replaced whole (Files.h: ReplaceFileAtomically).
    virtual bool ReplaceFile(const std::string& path, std::string_view bytes) = 0;
    virtual bool RemoveFile(const std::string& path) = 0;
    virtual std::unique_ptr<HeldFile> Lock(const std::string& path, bool& heldByAnother) = 0;

    // A batch file run by cmd in `folder`, watched; nullptr and the system's
    // code in `error` where it did not start (where there is no cmd, too).
    virtual std::unique_ptr<WatchedProcess> StartBatchFile(
        const std::string& batchFile, const std::string& folder,
        const std::vector<std::pair<std::string, std::string>>& environment, int& error) = 0;
    // A variable of the environment that cmd inherits (Environment.h).
    virtual std::optional<std::string> EnvironmentValue(std::string_view name) = 0;

    // Who else may change what runs (WriteAccess.h, TaskScheduler.h).
    virtual bool HasTaskScheduler() = 0;
    virtual WriteAccessFinding WriteAccessOf(const std::string& path) = 0;
    virtual WriteAccessFinding WriteAccessAbove(const std::string& folder) = 0;
    virtual std::vector<std::string> FoldersAbove(const std::string& path) = 0;
    virtual std::vector<std::string> ProgramFiles() = 0;

    // The clocks: for limits, for the log's lines, for a file's times.
    virtual std::chrono::steady_clock::time_point Steady() = 0;
    virtual LocalTime Local() = 0;
    virtual std::int64_t FileTimeNow() = 0;

    // The signed-in user (Notice.h). Returns once the notice is gone.
    virtual void Notify(const RunNotice& notice) = 0;
};

// The system's own: each call goes to the function of the header named
// beside it in RunSystem.
class SystemRunSystem : public RunSystem {
public:
    HeldRead ReadAndHold(const std::string& path, std::size_t limit) override;
    LogOpening OpenLog(const std::string& path, std::size_t headBytes,
                       const std::function<bool(std::string_view head)>& mayReplace) override;
    std::optional<FileFacts> Facts(const std::string& path) override;
    bool List(const std::string& folder, std::vector<FolderEntry>& entries) override;
    std::optional<FileId> Id(const std::string& path) override;
    bool SetLastWrite(const std::string& path, std::int64_t modified) override;
    std::optional<std::string> PrivateFolder(int& error) override;
    bool WriteNewFile(const std::string& path, std::string_view bytes, int& error) override;
    bool ReplaceFile(const std::string& path, std::string_view bytes) override;
    bool RemoveFile(const std::string& path) override;
    std::unique_ptr<HeldFile> Lock(const std::string& path, bool& heldByAnother) override;
    std::unique_ptr<WatchedProcess> StartBatchFile(
        const std::string& batchFile, const std::string& folder,
        const std::vector<std::pair<std::string, std::string>>& environment, int& error) override;
    std::optional<std::string> EnvironmentValue(std::string_view name) override;
    bool HasTaskScheduler() override;
    WriteAccessFinding WriteAccessOf(const std::string& path) override;
    WriteAccessFinding WriteAccessAbove(const std::string& folder) override;
    std::vector<std::string> FoldersAbove(const std::string& path) override;
    std::vector<std::string> ProgramFiles() override;
    std::chrono::steady_clock::time_point Steady() override;
    LocalTime Local() override;
    std::int64_t FileTimeNow() override;
    void Notify(const RunNotice& notice) override;
};

}  // namespace horumina::platform
