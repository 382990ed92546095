#include "shell/ShellNamespace.h"

#include "errors/Errors.h"
#include "platform/Folders.h"
#include "platform/Launch.h"

#include <algorithm>
#include <optional>

namespace horumina::shell {

namespace {

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

ShellFolder desktopFolder()
{
    const platform::SpecialFolderLocation where =
        platform::LocateSpecialFolder(platform::SpecialFolder::Desktop);
    if (where.kind != platform::SpecialFolderLocation::Kind::FileSystem)
        return {};
    return {FolderKind::Desktop, where.path, std::string(DesktopDisplayName())};
}

std::string lastElement(const std::string& path)
{
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// A folder found at a path: a drive root by the name My Computer gives it.
ShellFolder folderAt(const std::string& path)
{
    if (platform::IsDriveRoot(path)) {
        for (const platform::Place& drive : platform::SpecialFolderItems(platform::SpecialFolder::MyComputer))
            if (drive.path == path)
                return {FolderKind::Drive, path, drive.displayName};
        return {FolderKind::Drive, path, path};
    }
    return {FolderKind::Folder, path, lastElement(path)};
}

void appendSubfolders(std::vector<ShellFolder>& out, const std::string& path, bool includeHidden)
{
    std::vector<platform::Subfolder> found = platform::ListSubfolders(path, includeHidden);
    // Each as the system's file manager shows it, sorted by that name; the
    // path keeps the folder's real name.
    for (platform::Subfolder& folder : found)
        if (folder.displayName.empty())
            folder.displayName = folder.name;
    std::sort(found.begin(), found.end(), [](const platform::Subfolder& a, const platform::Subfolder& b) {
        return NameLess(a.displayName, b.displayName);
    });
    out.reserve(out.size() + found.size());
    for (platform::Subfolder& folder : found)
        out.push_back(
            {FolderKind::Folder, platform::ChildPath(path, folder.name), std::move(folder.displayName)});
}

std::optional<ShellFolder> homeUnderDesktop(const ShellFolder& desktop)
{
    const std::string home = platform::HomeFolder();
    if (home.empty() || home == desktop.path || platform::ResolveFolder(home, {}).empty())
        return std::nullopt;
    // Windows users know their profile folder by the name Explorer gives it
    // (their user name); where the system names it nothing, our own word.
    std::string name = platform::HomeFolderDisplayName();
    if (name.empty())
        name = HomeDisplayName();
    return ShellFolder{FolderKind::Home, home, std::move(name)};
}

}  // namespace

std::string_view DesktopDisplayName()
{
    return "デスクトップ";
}
std::string_view MyComputerDisplayName()
{
    return "マイ コンピュータ";
}
std::string_view FavoritesDisplayName()
{
    return "お気に入り";
}
std::string_view HomeDisplayName()
{
    return "ホーム";
}

std::string SelectedPath(const ShellFolder& folder)
{
    return folder.isVirtual() ? folder.displayName : folder.path;
}

bool SameRootString(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

std::string CompletedRootString(std::string rootString)
{
    if (!rootString.empty() && rootString.back() == ':')
        rootString += '\\';
    return rootString;
}

namespace {

using platform::SpecialFolder;

// A name that root strings may use: it names a special folder of the
// platform, or none when the name is known but stands for no folder here
// (then rooting at it fails).
struct SpecialFolderName {
    std::string_view name;
    std::optional<SpecialFolder> folder;
};

const std::vector<SpecialFolderName>& specialFolderNames()
{
    // The full list of names a root string may use; only four stand for a
    // folder of ours.
    static const std::vector<SpecialFolderName> names = {
        {"rfDesktop", SpecialFolder::Desktop},
        {"rfMyComputer", SpecialFolder::MyComputer},
        {"rfNetwork", std::nullopt},
        {"rfRecycleBin", std::nullopt},
        {"rfAppData", SpecialFolder::AppData},
        {"rfCommonDesktopDirectory", std::nullopt},
        {"rfCommonPrograms", std::nullopt},
        {"rfCommonStartMenu", std::nullopt},
        {"rfCommonStartup", std::nullopt},
        {"rfControlPanel", std::nullopt},
        {"rfDesktopDirectory", std::nullopt},
        {"rfFavorites", SpecialFolder::Favorites},
        {"rfFonts", std::nullopt},
        {"rfInternetCache", std::nullopt},
        {"rfPersonal", std::nullopt},
        {"rfPrinters", std::nullopt},
        {"rfPrintHood", std::nullopt},
        {"rfPrograms", std::nullopt},
        {"rfRecentFiles", std::nullopt},
        {"rfSendTo", std::nullopt},
        {"rfStartMenu", std::nullopt},
        {"rfStartup", std::nullopt},
        {"rfTemplates", std::nullopt},
    };
    return names;
}

const SpecialFolderName* findSpecialFolderName(std::string_view rootString)
{
    for (const SpecialFolderName& entry : specialFolderNames())
        if (SameRootString(entry.name, rootString))
            return &entry;
    return nullptr;
}

std::optional<ShellFolder> specialFolderOf(SpecialFolder folder)
{
    using Kind = platform::SpecialFolderLocation::Kind;
    const platform::SpecialFolderLocation where = platform::LocateSpecialFolder(folder);
    if (where.kind == Kind::Missing)
        return std::nullopt;
    switch (folder) {
    case SpecialFolder::Desktop:
        return ShellFolder{FolderKind::Desktop, where.path, std::string(DesktopDisplayName())};
    case SpecialFolder::MyComputer:
        return ShellFolder{FolderKind::MyComputer, {}, std::string(MyComputerDisplayName())};
    case SpecialFolder::Favorites:
        return ShellFolder{FolderKind::Favorites, where.kind == Kind::FileSystem ? where.path : std::string(),
                           std::string(FavoritesDisplayName())};
    case SpecialFolder::AppData: return ShellFolder{FolderKind::Folder, where.path, lastElement(where.path)};
    }
    return std::nullopt;
}

}  // namespace

ShellFolder ResolveRoot(const std::string& rootString)
{
    if (const SpecialFolderName* special = findSpecialFolderName(rootString)) {
        if (special->folder)
            if (std::optional<ShellFolder> folder = specialFolderOf(*special->folder))
                return *folder;
        throw EShellPathError(rootString);
    }
    return ResolveFolderPath(rootString);
}

std::vector<std::string> StartFallbackRoots()
{
    std::vector<std::string> roots;
    for (std::string root : {platform::HomeFolder(), platform::SystemDriveRoot()})
        if (!root.empty())
            roots.push_back(std::move(root));
    return roots;
}

ShellFolder ResolveFolderPath(const std::string& text)
{
    const std::string path = platform::ResolveFolder(text, desktopFolder().path);
    if (path.empty())
        throw EShellPathError(text);
    return folderAt(path);
}

std::vector<ShellFolder> ListChildren(const ShellFolder& folder, bool includeHidden)
{
    std::vector<ShellFolder> out = NamespaceChildren(folder);
    if (!folder.isVirtual())
        appendSubfolders(out, folder.path, includeHidden);
    return out;
}

std::vector<ShellFolder> NamespaceChildren(const ShellFolder& folder)
{
    std::vector<ShellFolder> out;
    switch (folder.kind) {
    case FolderKind::Desktop:
        out.push_back({FolderKind::MyComputer, {}, std::string(MyComputerDisplayName())});
        if (std::optional<ShellFolder> home = homeUnderDesktop(folder))
            out.push_back(*home);
        break;
    case FolderKind::MyComputer:
        for (platform::Place& drive : platform::SpecialFolderItems(platform::SpecialFolder::MyComputer))
            out.push_back({FolderKind::Drive, std::move(drive.path), std::move(drive.displayName)});
        break;
    case FolderKind::Favorites:
        if (folder.isVirtual())
            for (platform::Place& place : platform::SpecialFolderItems(platform::SpecialFolder::Favorites))
                out.push_back({FolderKind::Place, std::move(place.path), std::move(place.displayName)});
        break;
    default: break;
    }
    return out;
}

std::vector<ShellFolder> FileSystemChildren(const ShellFolder& folder, bool includeHidden)
{
    std::vector<ShellFolder> out;
    if (!folder.isVirtual())
        appendSubfolders(out, folder.path, includeHidden);
    return out;
}

bool HasChildren(const ShellFolder& folder, bool includeHidden)
{
    switch (folder.kind) {
    case FolderKind::Desktop:
    case FolderKind::MyComputer: return true;  // My Computer, and "/" or the drives below it
    case FolderKind::Favorites:
        if (folder.isVirtual())
            return !platform::SpecialFolderItems(platform::SpecialFolder::Favorites).empty();
        break;
    default: break;
    }
    return !folder.isVirtual() && platform::HasSubfolders(folder.path, includeHidden);
}

bool CanRename(const ShellFolder& folder)
{
    return folder.kind == FolderKind::Folder && !folder.isVirtual() && !platform::IsDriveRoot(folder.path);
}

ShellFolder Rename(const ShellFolder& folder, const std::string& newName)
{
    const bool badName = newName.empty() || newName == "." || newName == ".." ||
                         newName.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos;
    if (badName || !CanRename(folder))
        throw ERenameError(newName);
    if (newName == folder.displayName)
        return folder;
    if (!platform::RenameFolder(folder.path, newName))
        throw ERenameError(newName);
    const std::size_t sep = folder.path.find_last_of("/\\");
    return {folder.kind, folder.path.substr(0, sep + 1) + newName, newName};
}

std::vector<FolderBoxItem> FolderBoxItems()
{
    std::vector<FolderBoxItem> out;
    const ShellFolder desktop = desktopFolder();
    if (desktop.path.empty())
        return out;
    out.push_back({desktop, 0});
    for (ShellFolder& child : ListChildren(desktop, false)) {
        const bool computer = child.kind == FolderKind::MyComputer;
        out.push_back({child, 1});
        if (computer)
            for (ShellFolder& drive : ListChildren(child, false))
                out.push_back({std::move(drive), 2});
    }
    return out;
}

bool NameLess(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = asciiLower(a[i]);
        const char y = asciiLower(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool FolderExists(const ShellFolder& folder)
{
    return folder.isVirtual() || !platform::ResolveFolder(folder.path, {}).empty();
}

std::string ChildPath(const std::string& parentPath, std::string_view name)
{
    return platform::ChildPath(parentPath, name);
}

void OpenInFileManager(const ShellFolder& folder)
{
    if (folder.isVirtual())
        return;
    platform::StartLaunch({platform::Launch::Kind::OpenInFileManager, folder.path});
}

}  // namespace horumina::shell
