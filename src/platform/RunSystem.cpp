// The system's own behind RunSystem: each call handed to the header of its
// concern, which each system implements in a file of its own.

#include "platform/RunSystem.h"

#include "platform/Environment.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Notice.h"
#include "platform/PrivateFolder.h"
#include "platform/TaskScheduler.h"

namespace horumina::platform {

HeldRead SystemRunSystem::ReadAndHold(const std::string& path, std::size_t limit)
{
    return platform::ReadAndHold(path, limit);
}

LogOpening SystemRunSystem::OpenLog(const std::string& path, std::size_t headBytes,
                                    const std::function<bool(std::string_view head)>& mayReplace)
{
    return OpenLogFile(path, headBytes, mayReplace);
}

std::optional<FileFacts> SystemRunSystem::Facts(const std::string& path)
{
    return ReadFileFacts(path);
}

bool SystemRunSystem::List(const std::string& folder, std::vector<FolderEntry>& entries)
{
    return ListFolderEntries(folder, entries);
}

std::optional<FileId> SystemRunSystem::Id(const std::string& path)
{
    return ReadFileId(path);
}

bool SystemRunSystem::SetLastWrite(const std::string& path, std::int64_t modified)
{
    return platform::SetLastWrite(path, modified);
}

std::optional<std::string> SystemRunSystem::PrivateFolder(int& error)
{
    return PrivateRunFolder(error);
}

bool SystemRunSystem::WriteNewFile(const std::string& path, std::string_view bytes, int& error)
{
    return platform::WriteNewFile(path, bytes, error);
}

bool SystemRunSystem::ReplaceFile(const std::string& path, std::string_view bytes)
{
    return ReplaceFileAtomically(path, bytes) == WriteResult::Ok;
}

bool SystemRunSystem::RemoveFile(const std::string& path)
{
    return platform::RemoveFile(path);
}

std::unique_ptr<HeldFile> SystemRunSystem::Lock(const std::string& path, bool& heldByAnother)
{
    int error = 0;
    return LockExclusively(path, heldByAnother, error);
}

std::unique_ptr<WatchedProcess> SystemRunSystem::StartBatchFile(
    const std::string& batchFile, const std::string& folder,
    const std::vector<std::pair<std::string, std::string>>& environment, int& error)
{
    std::optional<WatchedCommand> command = BatchFileCommand(batchFile);
    if (!command) {
        error = error::kFileNotFound;  // no cmd to run it with
        return nullptr;
    }
    command->workingFolder = folder;
    command->environment = environment;
    return StartWatchedProcess(*command, error);
}

std::optional<std::string> SystemRunSystem::EnvironmentValue(std::string_view name)
{
    return platform::EnvironmentValue(name);
}

bool SystemRunSystem::HasTaskScheduler()
{
    return platform::HasTaskScheduler();
}

WriteAccessFinding SystemRunSystem::WriteAccessOf(const std::string& path)
{
    return CheckWriteAccess(path);
}

WriteAccessFinding SystemRunSystem::WriteAccessAbove(const std::string& folder)
{
    return CheckFolderAbove(folder);
}

std::vector<std::string> SystemRunSystem::FoldersAbove(const std::string& path)
{
    return platform::FoldersAbove(path);
}

std::vector<std::string> SystemRunSystem::ProgramFiles()
{
    return ProgramFilesToCheck();
}

std::chrono::steady_clock::time_point SystemRunSystem::Steady()
{
    return std::chrono::steady_clock::now();
}

LocalTime SystemRunSystem::Local()
{
    return LocalTimeNow();
}

std::int64_t SystemRunSystem::FileTimeNow()
{
    return platform::FileTimeNow();
}

void SystemRunSystem::Notify(const RunNotice& notice)
{
    ShowRunNotice(notice.title, notice.text, notice.openOnClick, kRunNoticeStay);
}

}  // namespace horumina::platform
