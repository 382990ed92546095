// Who may change a file or folder on POSIX: its owner and its mode bits.
// Access control lists need no reading of their own: where one grants a named
// user or group more, the group bits of the mode carry its mask, so that a
// write granted there shows as a group-writable mode.

#include "platform/WriteAccess.h"
#include "platform/posix/OsPath.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace horumina::platform {

namespace {

std::string userName(uid_t uid)
{
    if (const passwd* entry = ::getpwuid(uid))
        return entry->pw_name;
    return std::to_string(uid);
}

std::string groupName(gid_t gid)
{
    if (const group* entry = ::getgrgid(gid))
        return entry->gr_name;
    return std::to_string(gid);
}

// What a write bit lets its holder do: in a folder, add, remove and rename
// entries (a sticky folder keeps others' entries, but still takes new
// ones, and a new library beside the program is all it takes).
unsigned writeRights(bool folder)
{
    return folder ? kWriteData | kAppend | kDeleteChildren : kWriteData | kAppend;
}

}  // namespace

namespace {

// `above`: only who may take away or rename what the folder holds counts.
WriteAccessFinding check(const std::string& path, bool above)
{
    WriteAccessFinding finding;
    finding.path = path;
    // Links followed: what is read and run is the target. The link itself
    // can only be replaced through its folder, which is checked on its own.
    struct stat info {};
    if (::stat(osPath(path).c_str(), &info) != 0) {
        finding.kind = WriteAccess::CannotBeRead;
        finding.code = errno;
        finding.message = std::strerror(finding.code);
        return finding;
    }
    const bool folder = S_ISDIR(info.st_mode);
    // Where a folder above is sticky, others may add entries but not take
    // away or rename ours (their owner is checked on their own).
    if (above && (info.st_mode & S_ISVTX))
        info.st_mode &= ~(S_IWGRP | S_IWOTH);
    const unsigned rights = above ? kDeleteChildren : writeRights(folder);
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        finding.kind = WriteAccess::OthersMayWrite;
        finding.who = userName(info.st_uid);
        finding.rights = kOwner;
    } else if (info.st_mode & S_IWOTH) {
        finding.kind = WriteAccess::OthersMayWrite;
        finding.who = "others";
        finding.rights = rights;
    } else if (info.st_mode & S_IWGRP) {
        // Also where the group is the user's own: who else joins it later is
        // not for this file to say.
        finding.kind = WriteAccess::OthersMayWrite;
        finding.who = groupName(info.st_gid);
        finding.rights = rights;
    }
    return finding;
}

}  // namespace

WriteAccessFinding CheckWriteAccess(const std::string& path)
{
    return check(path, false);
}

WriteAccessFinding CheckFolderAbove(const std::string& path)
{
    return check(path, true);
}

std::vector<std::string> FoldersAbove(const std::string& path)
{
    std::error_code error;
    std::filesystem::path at = std::filesystem::absolute(osPath(path), error).lexically_normal();
    if (!at.has_filename())
        at = at.parent_path();
    std::vector<std::string> folders;
    while (at.has_relative_path()) {
        at = at.parent_path();
        folders.push_back(at.string());
    }
    return folders;
}

}  // namespace horumina::platform
