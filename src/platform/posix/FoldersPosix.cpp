// The folders that the shell namespace asks of a POSIX system.

#include "OsPath.h"
#include "platform/Folders.h"
#include "platform/Parsers.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace horumina::platform {

namespace {

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/a//b/./c/" -> "/a/b/c"; the root stays "/". Only for absolute paths.
std::string collapsed(const std::string& absolute)
{
    std::string out;
    std::size_t i = 0;
    while (i < absolute.size()) {
        while (i < absolute.size() && absolute[i] == '/')
            ++i;
        const std::size_t end = absolute.find('/', i);
        const std::size_t stop = end == std::string::npos ? absolute.size() : end;
        const std::string_view element(absolute.data() + i, stop - i);
        if (!element.empty() && element != ".") {
            out += '/';
            out += element;
        }
        i = stop;
    }
    return out.empty() ? std::string("/") : out;
}

std::string lastElement(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string configHome(const std::string& home)
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return collapsed(xdg);
    return home.empty() ? std::string() : ChildPath(home, ".config");
}

// The whole text of a file; empty when it cannot be read. Non-blocking, so
// that a FIFO put in the file's place cannot hold up the start.
std::string fileText(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return text;
}

// The entries of user-dirs.dirs ("XDG_DESKTOP_DIR" -> "/home/u/Desktop").
std::vector<UserDir> userDirsEntries(const std::string& home)
{
    const std::string config = configHome(home);
    if (config.empty())
        return {};
    std::vector<UserDir> entries = ParseUserDirs(fileText(ChildPath(config, "user-dirs.dirs")), home);
    for (UserDir& entry : entries)
        entry.path = collapsed(entry.path);
    return entries;
}

// An XDG user directory as configured, else its usual default under $HOME.
std::string userDir(const std::string& home, const std::string& key, const char* fallback)
{
    std::string found;
    for (const UserDir& entry : userDirsEntries(home))
        if (entry.key == key)
            found = entry.path;  // the last entry wins, as in a shell
    if (!found.empty())
        return found;
    return home.empty() ? std::string() : ChildPath(home, fallback);
}

std::vector<Place> drives()
{
    std::vector<Place> out{{"/", "/"}};
    for (std::string& mountPoint : ParseVolumeMountPoints(fileText("/proc/self/mounts"))) {
        std::string name = lastElement(mountPoint);
        out.push_back({std::move(mountPoint), std::move(name)});
    }
    return out;
}

std::vector<Place> favorites()
{
    std::vector<Place> out;
    const std::string home = HomeFolder();
    std::set<std::string> seen;
    if (!home.empty())
        seen.insert(home);  // a user directory switched off points at $HOME
    auto add = [&](const std::string& path, std::string name) {
        if (!isDirectory(path) || !seen.insert(path).second)
            return;
        if (name.empty())
            name = path == "/" ? path : lastElement(path);
        out.push_back({path, std::move(name)});
    };

    const std::pair<const char*, const char*> userDirs[] = {
        {"XDG_DESKTOP_DIR", "Desktop"},     {"XDG_DOCUMENTS_DIR", "Documents"},
        {"XDG_DOWNLOAD_DIR", "Downloads"},  {"XDG_MUSIC_DIR", "Music"},
        {"XDG_PICTURES_DIR", "Pictures"},   {"XDG_VIDEOS_DIR", "Videos"},
        {"XDG_TEMPLATES_DIR", "Templates"}, {"XDG_PUBLICSHARE_DIR", "Public"},
    };
    for (const auto& [key, fallback] : userDirs)
        add(userDir(home, key, fallback), {});

    const std::string config = configHome(home);
    if (!config.empty())
        for (const Bookmark& bookmark : ParseGtkBookmarks(fileText(config + "/gtk-3.0/bookmarks")))
            add(collapsed(bookmark.path), bookmark.label);
    return out;
}

// Whether the directory entry `entry` of the open directory `dir` is a
// subfolder that a listing shows. The entry type usually answers without a
// further call; links and file systems that give no type need a stat.
bool isListedSubfolder(DIR* dir, const dirent* entry, bool includeHidden)
{
    const char* name = entry->d_name;
    if (name[0] == '.') {
        if (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))
            return false;
        if (!includeHidden)
            return false;
    }
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::fstatat(dirfd(dir), name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

SpecialFolderLocation LocateSpecialFolder(SpecialFolder folder)
{
    using Kind = SpecialFolderLocation::Kind;
    const std::string home = HomeFolder();
    switch (folder) {
    case SpecialFolder::Desktop: {
        const std::string desktop = userDir(home, "XDG_DESKTOP_DIR", "Desktop");
        if (isDirectory(desktop))
            return {Kind::FileSystem, desktop};
        if (isDirectory(home))
            return {Kind::FileSystem, home};
        return {};
    }
    case SpecialFolder::MyComputer:
    case SpecialFolder::Favorites: return {Kind::Virtual, {}};
    case SpecialFolder::AppData: {
        const std::string config = configHome(home);
        if (isDirectory(config))
            return {Kind::FileSystem, config};
        return {};
    }
    }
    return {};
}

std::vector<Place> SpecialFolderItems(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::MyComputer: return drives();
    case SpecialFolder::Favorites: return favorites();
    default: return {};
    }
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return collapsed(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return collapsed(pw->pw_dir);
    return {};
}

std::string HomeFolderDisplayName()
{
    return {};
}

std::string SystemDriveRoot()
{
    return "/";
}

std::string ResolveFolder(std::string_view text, const std::string& base)
{
    if (text.empty())
        return {};
    std::string full(text);
    if (full[0] != '/' && full[0] != '\\') {
        if (base.empty() || base[0] != '/')
            return {};
        full = base + "/" + full;
    }
    const std::string path = collapsed(osPath(full));
    return isDirectory(path) ? path : std::string();
}

std::string ChildPath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

bool IsDriveRoot(const std::string& path)
{
    return path == "/";
}

std::vector<Subfolder> ListSubfolders(const std::string& folder, bool includeHidden)
{
    std::vector<Subfolder> names;
    DIR* dir = ::opendir(osPath(folder).c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (isListedSubfolder(dir, entry, includeHidden))
            names.push_back({entry->d_name, {}});
    ::closedir(dir);
    return names;
}

bool HasSubfolders(const std::string& folder, bool includeHidden)
{
    DIR* dir = ::opendir(osPath(folder).c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (isListedSubfolder(dir, entry, includeHidden)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool RenameFolder(const std::string& path, std::string_view newName)
{
    const std::string from = osPath(path);
    const std::size_t slash = from.rfind('/');
    if (slash == std::string::npos || newName.empty())
        return false;
    const std::string to = from.substr(0, slash + 1) + std::string(newName);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without no-replace renames: look first, then rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT)
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace horumina::platform
