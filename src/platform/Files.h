#pragma once
// Files: saving one whole, reading one back, making a folder. Paths may use "\\" or
// "/" as separator.

#include "platform/Client.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace horumina::platform {

enum class WriteResult {
    Ok,
    CannotCreate,  // folder missing or refusing us, a directory at the path, bad name
    WriteFailed,   // the bytes did not all go to disk (a full disk, a size limit)
};

// Replaces the file at `path` whole with `bytes`: written to a temporary file
// in the same folder, flushed, then renamed over the target. Whatever fails,
// an earlier file at `path` stays as it was and no temporary file is left.
// Only a regular file (links followed) is replaced: a folder, a FIFO, a
// socket or a device there gives CannotCreate (Windows: a reserved device
// name, or a file that is no disk file). A temporary file of an earlier
// save killed before its rename is removed by the next save into the folder:
// a regular file of this user whose process has ended (Windows: also the
// earlier file's backup name left by a kill after the replace; where one
// process left both, the kill fell inside the replace, and both stay).
WriteResult ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Where a path's "\" may be read both ways and two of the readings name
// existing entries (POSIX: "a\b\backup.bat" where the folder "a\b" holds a
// backup.bat and so does the folder "b" inside "a"): those two, in the
// system's own form, the reading that every call takes first. Empty where
// the path is read one way only (always on Windows). The operations that
// write, create or start something refuse such a path rather than guess.
std::vector<std::string> ConflictingReadings(std::string_view path);

// A whole file read for opening, at most `limit` bytes of it.
struct ReadResult {
    enum class Status {
        Ok,
        Folder,      // the path names a folder
        Unreadable,  // missing, refused, or no regular file
        TooLarge,    // more than `limit` bytes
    } status = Status::Unreadable;
    std::string bytes;
};
ReadResult ReadFileUpTo(const std::string& path, std::size_t limit);

// The folder and the file name of a file's path (no check that either
// exists): POSIX splits at the last "/", Windows at the last "\" or "/". A
// root keeps its separator ("/", "C:\").
struct FolderAndName {
    std::string folder;
    std::string name;
};
FolderAndName SplitFolderAndName(std::string_view path);

// Creates one directory level. Returns 0, or the system's error code in the
// Windows numbering (ErrorCodes.h): exists already, a missing parent, refused,
// a bad name, a full disk. Other POSIX errors map to codes that collide with
// none of the table's.
int CreateDirectoryOneLevel(const std::string& path);

// Whether `path`, as written, names an existing entry of any kind: a file, a
// folder, a link (even one that leads nowhere). A relative path is taken
// from the current directory. POSIX reads "\" as the top of this file says.
bool PathExists(const std::string& path);

}  // namespace horumina::platform
