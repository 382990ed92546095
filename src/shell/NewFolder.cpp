/*
 * Builds the new folder's path, creates its single level after refusing an ambiguous path, and
 * words the message shown once the folder is made.
 */
#include "shell/NewFolder.h"

#include "errors/Errors.h"
#include "platform/Files.h"
#include "script/AmbiguousPath.h"

namespace horumina {

std::string ComposeNewFolderPath(std::string_view destinationFolder, std::string_view newFolderName)
{
    std::string path;
    path.reserve(destinationFolder.size() + newFolderName.size() + 1);
    // The +1 above covers this backslash: "D:\Backup" and "New" give "D:\Backup\New".
    path.append(destinationFolder).append("\\").append(newFolderName);
    return path;
}

void CreateNewFolder(const std::string& path)
{
    RefuseAmbiguousPath(path);
    // A nonzero code from the platform call is raised as EInOutError.
    if (const int code = platform::CreateDirectoryOneLevel(path))
        throw EInOutError(code);
}

std::string FolderCreatedMessage(std::string_view newFolderPath)
{
    return std::string(newFolderPath).append(kFolderCreatedSuffix);
}

}  // namespace horumina
