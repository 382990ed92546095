// The shell namespace over the Win32 platform layer: the known folders, the
// drives of My Computer, paths, listings and renaming as Windows answers them.
// The Desktop is only read; everything written goes to a fresh folder.

#include "errors/Errors.h"
#include "platform/Folders.h"
#include "shell/ShellNamespace.h"
#include "support/TestSupport.h"

#include <windows.h>

#include <regex>

using namespace horumina::shell;
using namespace testsupport;

namespace {

class Win32ShellNamespace : public FreshFolderTest {
protected:
    static std::string errorOf(const std::string& text)
    {
        return ErrorText<horumina::EShellPathError>([&] { ResolveFolderPath(text); });
    }
};

bool isAbsoluteWindowsPath(const std::string& path)
{
    return std::regex_match(path, std::regex(R"([A-Za-z]:\\.*[^\\])"));
}

}  // namespace

TEST_F(Win32ShellNamespace, SpecialFoldersAreTheSystemsKnownFolders)
{
    const ShellFolder desktop = ResolveRoot("rfDesktop");
    EXPECT_EQ(desktop.kind, FolderKind::Desktop);
    EXPECT_TRUE(isAbsoluteWindowsPath(desktop.path)) << desktop.path;
    EXPECT_TRUE(IsFolder(desktop.path));
    EXPECT_EQ(SelectedPath(desktop), desktop.path);

    // Windows keeps Favorites as a real folder: it reports its path, not a name.
    const ShellFolder favorites = ResolveRoot("rfFavorites");
    EXPECT_EQ(favorites.kind, FolderKind::Favorites);
    EXPECT_FALSE(favorites.isVirtual());
    EXPECT_TRUE(isAbsoluteWindowsPath(favorites.path)) << favorites.path;
    EXPECT_EQ(SelectedPath(favorites), favorites.path);

    const ShellFolder appData = ResolveRoot("rfAppData");
    EXPECT_EQ(appData.kind, FolderKind::Folder);
    EXPECT_TRUE(std::regex_match(appData.path, std::regex(R"([A-Za-z]:\\.*\\AppData\\Roaming)")))
        << appData.path;
    EXPECT_EQ(appData.displayName, "Roaming");

    const ShellFolder computer = ResolveRoot("RFMYCOMPUTER");
    EXPECT_TRUE(computer.isVirtual());
    EXPECT_EQ(SelectedPath(computer), MyComputerDisplayName());

    EXPECT_THROW(ResolveRoot("rfNetwork"), horumina::EShellPathError);
}

TEST_F(Win32ShellNamespace, MyComputerListsTheDriveRootsEachEndingInABackslash)
{
    const std::vector<ShellFolder> drives = ListChildren(ResolveRoot("rfMyComputer"), false);
    ASSERT_FALSE(drives.empty());
    bool sawC = false;
    for (const ShellFolder& drive : drives) {
        SCOPED_TRACE(drive.path);
        EXPECT_EQ(drive.kind, FolderKind::Drive);
        EXPECT_TRUE(std::regex_match(drive.path, std::regex(R"([A-Z]:\\)")));
        EXPECT_EQ(SelectedPath(drive), drive.path);
        EXPECT_FALSE(drive.displayName.empty());
        EXPECT_FALSE(CanRename(drive));
        sawC = sawC || drive.path == "C:\\";
    }
    EXPECT_TRUE(sawC);

    // "C:" completed to the root names the same drive, under the same name.
    const ShellFolder c = ResolveRoot(CompletedRootString("C:"));
    EXPECT_EQ(c.kind, FolderKind::Drive);
    EXPECT_EQ(c.path, "C:\\");
    EXPECT_TRUE(HasChildren(c, false));
    EXPECT_EQ(ResolveFolderPath("C:/").path, "C:\\");
}

TEST_F(Win32ShellNamespace, PathsResolveWithEitherSeparatorAndRelativeToTheDesktop)
{
    CreateDirectoryW(Wide(At("backup folder")).c_str(), nullptr);
    CreateDirectoryW(Wide(At("backup folder\\データ")).c_str(), nullptr);
    WriteFile(At("file.txt"), "x");

    const std::string expected = At("backup folder\\データ");
    for (const std::string& text :
         {At("backup folder\\データ"), At("backup folder\\データ\\"), root + "/backup folder/./データ/",
          At("backup folder\\データ\\..\\データ")}) {
        SCOPED_TRACE(text);
        const ShellFolder folder = ResolveFolderPath(text);
        EXPECT_EQ(folder.path, expected);
        EXPECT_EQ(folder.displayName, "データ");
    }
    EXPECT_EQ(ResolveFolderPath(".").path, ResolveRoot("rfDesktop").path);

    for (const std::string& bad : {At("missing"), At("file.txt"), std::string("")}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorOf(bad), "Error setting path: \"" + bad + "\"");
    }
}

TEST_F(Win32ShellNamespace, ListingsSortByNameAndLeaveHiddenFoldersOut)
{
    for (const char* name : {"gamma", "Beta", "alpha", "Zeta", "データ", "secret", "onlyFiles", "onlyHidden",
                             "onlyHidden\\inner"})
        CreateDirectoryW(Wide(At(name)).c_str(), nullptr);
    SetFileAttributesW(Wide(At("secret")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW(Wide(At("onlyHidden\\inner")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteFile(At("notes.txt"), "not a folder");
    WriteFile(At("onlyFiles\\a.txt"), "a");

    const ShellFolder folder = ResolveFolderPath(root);
    EXPECT_EQ(
        Names(ListChildren(folder, false)),
        (std::vector<std::string>{"alpha", "Beta", "gamma", "onlyFiles", "onlyHidden", "Zeta", "データ"}));
    EXPECT_EQ(Names(ListChildren(folder, true)),
              (std::vector<std::string>{"alpha", "Beta", "gamma", "onlyFiles", "onlyHidden", "secret", "Zeta",
                                        "データ"}));
    EXPECT_EQ(ListChildren(folder, false)[0].path, At("alpha"));

    struct Case {
        const char* folder;
        bool hidden;
        bool has;
    };
    const Case cases[] = {{"onlyFiles", false, false},
                          {"onlyHidden", false, false},
                          {"onlyHidden", true, true},
                          {"alpha", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const ShellFolder f = ResolveFolderPath(At(c.folder));
        EXPECT_EQ(HasChildren(f, c.hidden), c.has);
        EXPECT_EQ(!ListChildren(f, c.hidden).empty(), c.has);
    }
}

// A folder that names itself for Explorer (desktop.ini, the folder marked
// read-only or system, as the profile's Documents is on a Japanese Windows)
// shows that name and sorts by it; its path keeps the real name. A
// desktop.ini in an unmarked folder is not read, as Explorer reads none there.
TEST_F(Win32ShellNamespace, FoldersThatNameThemselvesShowTheNameExplorerShows)
{
    // desktop.ini as Windows writes it: UTF-16 with a byte-order mark.
    const auto nameFolder = [this](const char* folder, const char* shown) {
        CreateDirectoryW(Wide(At(folder)).c_str(), nullptr);
        const std::wstring text =
            L"\xFEFF[.ShellClassInfo]\r\nLocalizedResourceName=" + Wide(shown) + L"\r\n";
        WriteFile(At(std::string(folder) + "\\desktop.ini"),
                  std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
    };
    // Wine keeps no read-only mark on a folder, so the named folders are
    // marked system (Windows takes either).
    nameFolder("Documents", "ドキュメント");
    SetFileAttributesW(Wide(At("Documents")).c_str(), FILE_ATTRIBUTE_SYSTEM);
    nameFolder("Music", "ミュージック");
    SetFileAttributesW(Wide(At("Music")).c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    nameFolder("Unmarked", "読まれない名前");
    CreateDirectoryW(Wide(At("Marked")).c_str(), nullptr);
    SetFileAttributesW(Wide(At("Marked")).c_str(), FILE_ATTRIBUTE_READONLY);
    CreateDirectoryW(Wide(At("Plain")).c_str(), nullptr);

    const std::vector<ShellFolder> children = ListChildren(ResolveFolderPath(root), false);
    std::vector<std::pair<std::string, std::string>> shown;
    for (const ShellFolder& child : children)
        shown.emplace_back(child.displayName, SelectedPath(child));
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"Marked", At("Marked")},
                                                                       {"Plain", At("Plain")},
                                                                       {"Unmarked", At("Unmarked")},
                                                                       {"ドキュメント", At("Documents")},
                                                                       {"ミュージック", At("Music")}}));
    for (const char* folder : {"Documents", "Music", "Marked"})
        SetFileAttributesW(Wide(At(folder)).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32ShellNamespace, RenameStaysInTheParentAndNeverReplaces)
{
    CreateDirectoryW(Wide(At("old")).c_str(), nullptr);
    CreateDirectoryW(Wide(At("taken")).c_str(), nullptr);
    WriteFile(At("taken\\keep.txt"), "keep");

    const ShellFolder renamed = Rename(ResolveFolderPath(At("old")), "新しい");
    EXPECT_EQ(renamed.path, At("新しい"));
    EXPECT_TRUE(IsFolder(At("新しい")));
    EXPECT_FALSE(Exists(At("old")));

    for (const std::string bad : {"taken", "a|b", "what?"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Rename(renamed, bad), horumina::ERenameError);
    }
    EXPECT_TRUE(IsFolder(At("新しい")));
    EXPECT_EQ(FileBytes(At("taken\\keep.txt")), "keep");
}

TEST_F(Win32ShellNamespace, FolderBoxPutsTheDrivesRightAfterMyComputer)
{
    const std::vector<FolderBoxItem> items = FolderBoxItems();
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].folder.kind, FolderKind::Desktop);
    EXPECT_EQ(items[0].level, 0);
    EXPECT_EQ(items[1].folder.kind, FolderKind::MyComputer);
    EXPECT_EQ(items[1].level, 1);
    std::size_t i = 2;
    for (; i < items.size() && items[i].level == 2; ++i)
        EXPECT_TRUE(std::regex_match(items[i].folder.path, std::regex(R"([A-Z]:\\)")))
            << items[i].folder.path;
    EXPECT_GT(i, 2u);
    // Then the user's profile folder as the home, which is never the desktop here.
    ASSERT_LT(i, items.size());
    EXPECT_EQ(items[i].folder.kind, FolderKind::Home);
    EXPECT_EQ(items[i].folder.path, horumina::platform::HomeFolder());
    EXPECT_TRUE(isAbsoluteWindowsPath(items[i].folder.path)) << items[i].folder.path;
    EXPECT_NE(items[i].folder.path, items[0].folder.path);
    // Named as Explorer names it under the Desktop: after the user, not with
    // a word of ours.
    const std::string& home = items[i].folder.path;
    EXPECT_EQ(items[i].folder.displayName, home.substr(home.find_last_of('\\') + 1));
    EXPECT_NE(items[i].folder.displayName, HomeDisplayName());
}
