#pragma once
// The shell namespace: the Desktop at the top, My Computer with its drives,
// the special folders, and every file-system folder below them. Plain C++;
// what differs between systems comes from the platform layer.

#include <string>
#include <string_view>
#include <vector>

namespace horumina::shell {

enum class FolderKind {
    Desktop,     // the top; its folder is the user's desktop directory
    MyComputer,  // virtual: lists the drives
    Favorites,   // virtual where the system keeps no such folder (POSIX)
    Home,        // the home directory, listed under the Desktop
    Drive,       // a drive root
    Place,       // a favourite place listed under a virtual Favorites
    Folder,      // any other file-system folder
};

// One folder of the namespace. A virtual folder has no path.
struct ShellFolder {
    FolderKind kind = FolderKind::Folder;
    std::string path;
    std::string displayName;

    bool isVirtual() const { return path.empty(); }
    bool operator==(const ShellFolder&) const = default;
};

// The names the namespace gives its own folders (UTF-8).
std::string_view DesktopDisplayName();
std::string_view MyComputerDisplayName();
std::string_view FavoritesDisplayName();
// The home folder's name where the system gives it none of its own.
std::string_view HomeDisplayName();

// The text a folder control reports for a selected folder: the folder's path
// (a drive root keeps its final separator), or for a virtual folder its
// display name.
std::string SelectedPath(const ShellFolder& folder);

// Root strings are compared with equal length and ASCII letters in any case.
bool SameRootString(std::string_view a, std::string_view b);

// A root string ending in ":" names a drive: "\" is appended ("C:" -> "C:\").
std::string CompletedRootString(std::string rootString);

// The folder a root string names: a special-folder name, or else a path
// taken relative to the Desktop. Pass the string completed already
// (CompletedRootString). Throws EShellPathError with the string when it
// names no folder.
ShellFolder ResolveRoot(const std::string& rootString);

// Where a folder tree starts when the folder of its start root is missing
// (a home or desktop folder that does not exist), in order: the home folder,
// then the root of the system's drive.
std::vector<std::string> StartFallbackRoots();

// The existing folder a path text names, relative to the Desktop ("\" and "/"
// both separate). Throws EShellPathError with the text when it names none.
ShellFolder ResolveFolderPath(const std::string& text);

// The folder's subfolders in the order to show them: for the Desktop first My
// Computer, then the home directory (unless it is the desktop directory
// itself), then the desktop directory's own subfolders. File-system
// subfolders come under the name the system's file manager shows (on Windows
// a folder's own display name, its path keeping the real name), sorted by
// it, ASCII case ignored; hidden ones only with `includeHidden`. A folder that cannot be read has none.
std::vector<ShellFolder> ListChildren(const ShellFolder& folder, bool includeHidden);

// ListChildren in its two parts: the entries that the namespace adds itself
// (My Computer's drives, the places of a virtual Favorites, the Desktop's My
// Computer and home; they may ask the system's shell, so only on the thread
// of the folder controls), then the file-system subfolders (plain directory
// reads, any thread).
std::vector<ShellFolder> NamespaceChildren(const ShellFolder& folder);
std::vector<ShellFolder> FileSystemChildren(const ShellFolder& folder, bool includeHidden);

// Whether ListChildren would give anything, reading as little as it can.
bool HasChildren(const ShellFolder& folder, bool includeHidden);

// Only ordinary file-system folders can be renamed; the Desktop, drives,
// virtual folders, the home directory and favourite places cannot.
bool CanRename(const ShellFolder& folder);

// Renames the folder inside its parent and returns it under its new name.
// Throws ERenameError with the new name when it is refused (a name that is
// empty, "." or "..", holds a separator, or that the system refuses).
ShellFolder Rename(const ShellFolder& folder, const std::string& newName);

// Whether the folder is still there: a virtual folder always is, a
// file-system folder while its directory exists.
bool FolderExists(const ShellFolder& folder);

// The path of the entry `name` inside the folder at `parentPath`, one
// separator between them ("/" + "etc" is "/etc", "C:\" + "Windows" is
// "C:\Windows").
std::string ChildPath(const std::string& parentPath, std::string_view name);

// Opens the folder in the system's file manager, detached; a failure is
// silent. A virtual folder has no place to open and is left alone.
void OpenInFileManager(const ShellFolder& folder);

// The lines of the folder box: the Desktop (level 0), its children (level 1)
// and, right after My Computer, the drives (level 2).
struct FolderBoxItem {
    ShellFolder folder;
    int level = 0;
    bool shownForChoice = false;  // listed only while a folder below it is chosen
};
std::vector<FolderBoxItem> FolderBoxItems();

// The order of listed names: ASCII case ignored, then byte order.
bool NameLess(std::string_view a, std::string_view b);

}  // namespace horumina::shell
