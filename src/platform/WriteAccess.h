#pragma once
// Who besides the user may change a file or folder. A scheduled run starts the
// program from its folder, with the DLLs and plugins beside it, on a batch
// file, all in the user's name: whoever else can change one of them runs
// their own code as the user.

#include "platform/Client.h"

#include <string>
#include <vector>

namespace horumina::platform {

enum class WriteAccess {
    Safe,            // only the user, the administrators and the system may change it
    OthersMayWrite,  // `who` may change it (`rights` says how)
    NoPermissions,   // its drive keeps no permissions (FAT, some shares): anyone who reaches it may
    CannotBeRead,    // its permissions could not be read: `code` and `message` say why
    NotUnderstood,   // its permissions hold an entry this check does not know (`code`: the entry's
                     // type), or name no owner (`code` -1): refused rather than guessed about
};

// How `who` may change it; a bit set of these.
enum WriteRight : unsigned {
    kWriteData = 1u << 0,  // write the file; in a folder: add files
    kAppend = 1u << 1,     // append to the file; in a folder: add folders
    kChangePermissions = 1u << 2,
    kTakeOwnership = 1u << 3,
    kDelete = 1u << 4,          // delete or rename it, so that another takes its place
    kDeleteChildren = 1u << 5,  // a folder: delete or rename what it holds, whatever they allow
    kOwner = 1u << 6,           // `who` owns it, and an owner may always change its permissions
};

struct WriteAccessFinding {
    WriteAccess kind = WriteAccess::Safe;
    std::string path;     // as it was asked about
    std::string who;      // OthersMayWrite: the account as the system names it, else its SID ("S-1-…")
                          // or on POSIX the user or group name, "others" for every other account
    unsigned rights = 0;  // OthersMayWrite: WriteRight bits
    int code = 0;         // CannotBeRead: the system's error code (GetLastError, errno)
    std::string message;  // CannotBeRead: the system's own text for `code`
};

// One file or folder, read with no more rights than reading its owner and
// permissions needs.
WriteAccessFinding CheckWriteAccess(const std::string& path);

// A folder above what runs (above the program's folder, the batch file's):
// whoever may delete or rename what it holds, or the folder itself, can put a
// folder of their own in the place of the one below. Adding entries is no
// refusal here: a new entry beside the program's folder changes nothing that
// runs (the root of a Windows drive lets every signed-in user add folders).
WriteAccessFinding CheckFolderAbove(const std::string& path);

// Every folder above `path`, the nearest first, up to the root of its drive.
std::vector<std::string> FoldersAbove(const std::string& path);

// The first of `paths` that is not Safe, in their order; Safe (with an empty
// path) when every one is.
WriteAccessFinding FirstWriteAccessRefusal(const std::vector<std::string>& paths);

// What the running program starts from: its executable, its folder, and every
// file and folder below that folder (DLLs, the plugins in subfolders), links
// not followed.
std::vector<std::string> ProgramFilesToCheck();

// Every file and folder below `folder`, a folder before what it holds. A link
// (a junction on Windows) is listed, and its own check reads its target, but
// the walk never goes through it: a link to a folder above would make it
// endless.
std::vector<std::string> FilesBelow(const std::string& folder);

// The rights of a WriteRight bit set as English words, for logs and tests:
// "write data, delete".
std::string WriteRightWords(unsigned rights);

}  // namespace horumina::platform
