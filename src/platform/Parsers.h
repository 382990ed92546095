#pragma once
// The text files from which the POSIX side learns the user's folders, read as
// text in, values out: no file is opened here, so that every system can test
// them.

#include <string>
#include <string_view>
#include <vector>

namespace horumina::platform {

// One line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop".
struct UserDir {
    std::string key;   // "XDG_DESKTOP_DIR"
    std::string path;  // absolute, "$HOME" expanded, "\" escapes undone
    bool operator==(const UserDir&) const = default;
};

// The entries of a user-dirs.dirs text, in the order of the file (where a key
// comes twice, the last one counts, as in a shell). Comments, lines that the
// format does not allow, paths that are not absolute, and paths beginning
// with "$HOME" while `home` is empty are skipped. Paths are not normalized.
std::vector<UserDir> ParseUserDirs(std::string_view text, std::string_view home);

// One local GTK bookmark: "file:///home/u/Music Musik".
struct Bookmark {
    std::string path;   // percent-decoded, begins with "/"; not normalized
    std::string label;  // empty when the line gives none
    bool operator==(const Bookmark&) const = default;
};

// The local (file:// and file://localhost/) bookmarks of a GTK bookmarks text,
// in its order; remote places are skipped.
std::vector<Bookmark> ParseGtkBookmarks(std::string_view text);

// The mount points of real devices (a device under /dev/) below /media, /mnt
// and /run/media in a mount table (/proc/self/mounts), in its order, each
// once, with the table's octal escapes ("\040" for a blank) undone.
std::vector<std::string> ParseVolumeMountPoints(std::string_view mountTable);

}  // namespace horumina::platform
