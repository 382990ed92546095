#include "support/StandInRunSystem.h"

#include "platform/ErrorCodes.h"

namespace testsupport {

using namespace horumina::platform;

StandInRunSystem::StandInRunSystem(std::string privateFolder) : privateFolder(std::move(privateFolder)) {}

LogOpening StandInRunSystem::OpenLog(const std::string& path, std::size_t headBytes,
                                     const std::function<bool(std::string_view head)>& mayReplace)
{
    if (logFails) {
        LogOpening failed;
        failed.error = error::kDiskFull;
        return failed;
    }
    return SystemRunSystem::OpenLog(path, headBytes, mayReplace);
}

bool StandInRunSystem::List(const std::string& folder, std::vector<FolderEntry>& entries)
{
    if (!unlistable.empty() && folder == unlistable)
        return false;
    return SystemRunSystem::List(folder, entries);
}

std::optional<std::string> StandInRunSystem::PrivateFolder(int& error)
{
    if (privateFolder.empty()) {
        error = error::kAccessDenied;
        return std::nullopt;
    }
    return privateFolder;
}

std::unique_ptr<WatchedProcess> StandInRunSystem::StartBatchFile(
    const std::string& batchFile, const std::string& folder,
    const std::vector<std::pair<std::string, std::string>>& environment, int& error)
{
    if (beforeStart)
        beforeStart(batchFile);
    if (startFails) {
        error = startFails;
        return nullptr;
    }
#ifdef _WIN32
    return SystemRunSystem::StartBatchFile(batchFile, folder, environment, error);
#else
    WatchedCommand command;
    command.program = "/bin/sh";
    command.arguments = {batchFile};
    command.workingFolder = folder;
    command.environment = environment;
    return StartWatchedProcess(command, error);
#endif
}

bool StandInRunSystem::HasTaskScheduler()
{
    return taskScheduler;
}

std::vector<std::string> StandInRunSystem::ProgramFiles()
{
    return programFiles;
}

std::chrono::steady_clock::time_point StandInRunSystem::Steady()
{
    return SystemRunSystem::Steady() + later;
}

std::int64_t StandInRunSystem::FileTimeNow()
{
    return SystemRunSystem::FileTimeNow() +
           std::chrono::duration_cast<std::chrono::microseconds>(later).count() * 10;
}

void StandInRunSystem::Notify(const RunNotice& notice)
{
    notices.push_back(notice);
}

}  // namespace testsupport
