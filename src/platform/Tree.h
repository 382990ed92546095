#pragma once
// What a run left in a folder: the facts a copy is judged by.

#include "platform/Client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace horumina::platform {

// A file or folder as a copy is judged by: its kind, size, last write and
// whether the system hides it (Windows: hidden or system; POSIX: a name
// that begins with ".").
struct FileFacts {
    bool folder = false;
    bool link = false;  // a symbolic link or junction: never followed into
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // last write, in 100 ns since 1601 (as Windows counts)
    bool hidden = false;
};
// None when nothing is at `path` (or it cannot be looked at).
std::optional<FileFacts> ReadFileFacts(const std::string& path);
struct FolderEntry {
    std::string name;
    FileFacts facts;
};
// The entries of a folder, "." and ".." left out; false when it cannot be listed.
bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>& entries);

// Which file or folder a path names, the same however the path spells it
// (Windows: the volume's serial number and the file's index; POSIX: device
// and inode). A link is itself, never what it leads to.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileId&) const = default;
};
std::optional<FileId> ReadFileId(const std::string& path);

// Sets a file's last write (100 ns since 1601), nothing else of it; never
// through a link. False where the system refused.
bool SetLastWrite(const std::string& path, std::int64_t modified);

}  // namespace horumina::platform
