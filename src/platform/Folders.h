#pragma once
// What the shell namespace (src/shell) asks of the system. Paths handed in may
// use "\" or "/". Paths handed out are in the system's own form and are
// absolute: POSIX "/home/u/Desktop", the root "/"; Windows
// "C:\Users\u\Desktop", a drive root "C:\". A path handed out never ends in a
// separator unless it is a drive root. Display names are UTF-8.

#include "platform/Client.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horumina::platform {

// The special folders that the shell namespace resolves through the system.
enum class SpecialFolder {
    Desktop,     // the user's desktop, top of the namespace
    MyComputer,  // the drives
    Favorites,   // the user's favourite places
    AppData,     // the user's application-data folder
};

struct SpecialFolderLocation {
    enum class Kind {
        Missing,     // the system has no such folder, or its directory does not exist
        FileSystem,  // an existing directory, in `path`
        Virtual,     // no place in the file system; SpecialFolderItems lists it
    };
    Kind kind = Kind::Missing;
    std::string path;  // FileSystem only
};

// Where a special folder lives, looked up afresh on every call.
// POSIX:
//   Desktop    FileSystem: the XDG desktop directory (XDG_DESKTOP_DIR from
//              $XDG_CONFIG_HOME/user-dirs.dirs, else $HOME/Desktop) when it
//              exists as a directory, else HomeFolder(); Missing when neither exists.
//   MyComputer Virtual.
//   Favorites  Virtual.
//   AppData    FileSystem: $XDG_CONFIG_HOME when set and absolute, else
//              $HOME/.config; Missing when that directory does not exist.
// Windows:
//   Desktop    FileSystem: SHGetKnownFolderPath(FOLDERID_Desktop).
//   MyComputer Virtual.
//   Favorites  FileSystem: SHGetKnownFolderPath(FOLDERID_Favorites).
//   AppData    FileSystem: SHGetKnownFolderPath(FOLDERID_RoamingAppData).
//   Missing when the known folder is unknown to the system or its directory
//   does not exist.
SpecialFolderLocation LocateSpecialFolder(SpecialFolder folder);

// One item of a virtual special folder: a folder with a place in the file system.
struct Place {
    std::string path;         // handed-out form; a drive root keeps its separator
    std::string displayName;  // the text the folder controls show for it
};

// The items of a Virtual special folder, in the order to show them; empty for
// any other special folder.
// MyComputer, POSIX: first "/" (display name "/", a drive), then the mount
//   points of real devices (a device under /dev/) below /media, /mnt and
//   /run/media, as /proc/self/mounts lists them, each a drive whose display
//   name is the mount point's last path element.
// MyComputer, Windows: the drive roots "C:\", "D:\", ... of
//   GetLogicalDriveStringsW in that order, each a drive; display name as the
//   shell shows it (SHGetFileInfoW with SHGFI_DISPLAYNAME, e.g.
//   "ローカル ディスク (C:)"), else the root itself.
// Favorites, POSIX: the user's existing XDG user directories (desktop,
//   documents, downloads, music, pictures, videos, templates, public share)
//   that are not the home directory itself, named by their folder name; then
//   the local (file://) GTK bookmarks of $XDG_CONFIG_HOME/gtk-3.0/bookmarks
//   that name existing directories, named by their label or else their folder
//   name. A path listed once is not listed again.
// Favorites, Windows: never asked (it is a FileSystem folder there); empty.
std::vector<Place> SpecialFolderItems(SpecialFolder folder);

// The user's home directory, handed-out form; empty when unknown.
// POSIX: $HOME when set, else the password database. Windows: FOLDERID_Profile.
// The namespace lists it under the Desktop unless it is the desktop folder.
std::string HomeFolder();

// The name the system's own file manager shows for the home directory, or ""
// where the system gives it none. POSIX: "" (file managers name it after the
// desktop's own word for home). Windows: the profile folder's display name as
// Explorer shows it under the Desktop (SHGetFileInfoW with SHGFI_DISPLAYNAME:
// the user's name).
std::string HomeFolderDisplayName();

// The root of the drive that holds the system, handed-out form: POSIX "/";
// Windows the drive of the Windows folder ("C:\"), empty when unknown.
std::string SystemDriveRoot();

// The existing folder that `text` names, in handed-out form, or "" when it
// names none (an empty text names none). A relative text is taken relative to
// `base` (a handed-out path).
// POSIX: "\" read as a separator except inside an existing name (see the
//   top of this file); repeated separators collapsed, "." elements and a
//   final separator dropped; ".." and links left as they are (the system
//   resolves them); the result must be a directory, links followed.
// Windows: GetFullPathNameW (relative texts joined to `base` first), then
//   GetFileAttributesW must show a directory; a drive root keeps its "\".
std::string ResolveFolder(std::string_view text, const std::string& base);

// The path of the entry `name` inside `folder` (handed-out form), with one
// separator between them and none doubled after a root: "/" + "etc" is "/etc",
// "C:\" + "Windows" is "C:\Windows".
std::string ChildPath(const std::string& folder, std::string_view name);

// Whether a handed-out path is a drive root: POSIX "/"; Windows "X:\" (and
// the "\\server\share\" root of a network share).
bool IsDriveRoot(const std::string& path);

// A subfolder as a listing finds it: its name in the file system and, where
// the system's file manager shows it under another name, that name.
struct Subfolder {
    std::string name;
    std::string displayName;  // "": shown by its name
    bool operator==(const Subfolder&) const = default;
};

// The subfolders of `folder`, in no particular order: directories and links
// to directories, never "." and "..". Hidden ones only with `includeHidden`
// (POSIX: the name begins with "."; Windows: FILE_ATTRIBUTE_HIDDEN). Empty
// when the folder cannot be read.
// Display names: POSIX none. Windows: only a folder that may carry a name of
// its own (one marked read-only or system, as Windows marks a folder whose
// desktop.ini names it, such as the profile's Documents) is asked for the
// name Explorer shows (SHGetFileInfoW with SHGFI_DISPLAYNAME, else the
// LocalizedResourceName of its desktop.ini); plain folders cost nothing more.
std::vector<Subfolder> ListSubfolders(const std::string& folder, bool includeHidden);

// Whether ListSubfolders(folder, includeHidden) would list anything. The tree
// asks this for each row it shows, so it stops at the first subfolder found
// and reads nothing else (Windows: FindFirstFileExW with FindExInfoBasic).
bool HasSubfolders(const std::string& folder, bool includeHidden);

// Renames the folder at `path` to `newName` inside the same parent. Never
// replaces an existing entry of that name. False when the system refuses
// (the name exists, is not allowed, the folder is gone, no permission).
bool RenameFolder(const std::string& path, std::string_view newName);

}  // namespace horumina::platform
