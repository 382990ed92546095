// The shell namespace against a made-up home: special folders, paths,
// listings and renaming, with nothing but the file system underneath.

#include "errors/Errors.h"
#include "shell/ShellNamespace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace horumina::shell;
using testsupport::Names;

namespace {

// Adds two helpers to the fresh home: one writes a file after making its folders, the other takes
// the text of the EShellPathError a root string raises.
class ShellNamespaceTest : public testsupport::FreshHomeTest {
protected:
    static void write(const std::string& path, const std::string& text)
    {
        // The folders are made first because an ofstream cannot create them and would write
        // nothing.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }

    static std::string errorOf(const std::string& rootString)
    {
        return testsupport::ErrorText<horumina::EShellPathError>([&] { ResolveRoot(rootString); });
    }
};

TEST_F(ShellNamespaceTest, SpecialFolderNamesIgnoreAsciiCaseOnly)
{
    // rfAppData resolves only when ~/.config exists, so it is made here.
    fs::create_directories(home + "/.config");
    struct Case {
        std::string rootString;
        FolderKind kind;
        std::string selectedPath;
    };
    // ASCII case is ignored in the special names. SelectedPath gives a display name for folders
    // with no path on disk.
    const Case cases[] = {
        {"rfDesktop", FolderKind::Desktop, desktop},
        {"RFDESKTOP", FolderKind::Desktop, desktop},
        {"rfMyComputer", FolderKind::MyComputer, std::string(MyComputerDisplayName())},
        {"rfmycomputer", FolderKind::MyComputer, std::string(MyComputerDisplayName())},
        {"rfFavorites", FolderKind::Favorites, std::string(FavoritesDisplayName())},
        {"rfAppData", FolderKind::Folder, home + "/.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rootString);
        const ShellFolder folder = ResolveRoot(c.rootString);
        EXPECT_EQ(folder.kind, c.kind);
        EXPECT_EQ(SelectedPath(folder), c.selectedPath);
    }
    // rfAppData is a plain folder named by its last path part, while the Desktop takes its own
    // display name.
    EXPECT_EQ(ResolveRoot("rfAppData").displayName, ".config");
    EXPECT_EQ(ResolveRoot("rfDesktop").displayName, DesktopDisplayName());
}

TEST_F(ShellNamespaceTest, RootStringsThatNameNoFolderFailWithTheRequestedText)
{
    fs::create_directories(desktop + "/rfNetwork");  // a known name is never a path
    fs::create_directories(desktop + "/rfDesktopX");
    write(desktop + "/file.txt", "x");
    EXPECT_EQ(ResolveRoot("rfDesktopX").path, desktop + "/rfDesktopX");  // an unknown name is a path

    // Each string fails for its own reason: a known name with no folder, a trailing space, an
    // empty string, a drive path, a missing folder and a file. The message quotes the string as
    // passed.
    const std::pair<std::string, std::string> cases[] = {
        {"rfNetwork", "Error setting path: \"rfNetwork\""},
        {"rfAppData", "Error setting path: \"rfAppData\""},  // no ~/.config here
        {"rfDesktop ", "Error setting path: \"rfDesktop \""},
        {"", "Error setting path: \"\""},
        {CompletedRootString("C:"), "Error setting path: \"C:\\\""},
        {"C:\\Documents and Settings", "Error setting path: \"C:\\Documents and Settings\""},
        {home + "/missing", "Error setting path: \"" + home + "/missing\""},
        {desktop + "/file.txt", "Error setting path: \"" + desktop + "/file.txt\""},
    };
    for (const auto& [rootString, message] : cases) {
        SCOPED_TRACE(rootString);
        EXPECT_EQ(errorOf(rootString), message);
    }
}

TEST_F(ShellNamespaceTest, DesktopFollowsTheXdgDesktopDirectoryElseHome)
{
    // The settings file is read with $HOME expanded, past its comment line.
    write(home + "/.config/user-dirs.dirs",
          "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(ResolveRoot("rfDesktop").path, home);  // configured but not there
    fs::create_directories(home + "/Schreibtisch");
    EXPECT_EQ(ResolveRoot("rfDesktop").path, home + "/Schreibtisch");

    // With HOME at a folder that does not exist, no desktop is found and rfDesktop fails.
    testsupport::SetEnvironment("HOME", home + "/gone");
    EXPECT_EQ(errorOf("rfDesktop"), "Error setting path: \"rfDesktop\"");

    // A FIFO in the file's place, with no writer, would block a plain read
    // for ever: it reads as no settings, which means ~/Desktop.
    testsupport::SetEnvironment("HOME", home);
    fs::remove(home + "/.config/user-dirs.dirs");
    ASSERT_EQ(mkfifo((home + "/.config/user-dirs.dirs").c_str(), 0600), 0);
    // Resolution returns instead of blocking and gives the default desktop.
    EXPECT_EQ(ResolveRoot("rfDesktop").path, home + "/Desktop");
}

TEST_F(ShellNamespaceTest, RootStringCompletionAndComparison)
{
    // Only a bare drive letter with its colon gains a backslash. Anything else, the empty string
    // included, comes back unchanged.
    EXPECT_EQ(CompletedRootString("C:"), "C:\\");
    EXPECT_EQ(CompletedRootString("C:\\"), "C:\\");
    EXPECT_EQ(CompletedRootString(""), "");
    EXPECT_EQ(CompletedRootString("/home/u"), "/home/u");

    // Comparison folds ASCII case but keeps spaces, so a trailing space makes a different root.
    EXPECT_TRUE(SameRootString("rfDesktop", "RFDESKTOP"));
    EXPECT_TRUE(SameRootString("C:\\Documents", "c:\\documents"));
    EXPECT_FALSE(SameRootString("rfDesktop", "rfDesktop "));
    EXPECT_FALSE(SameRootString("\xC3\x84", "\xC3\xA4"));  // only ASCII letters fold
}

TEST_F(ShellNamespaceTest, FolderPathsResolveWithEitherSeparator)
{
    fs::create_directories(desktop + "/backupfolder/inner");
    struct Case {
        std::string text;
        std::string path;
    };
    // Backslashes, doubled slashes, a dot part and a trailing separator all normalise to the plain
    // path. A lone separator of either kind is the file system root.
    const Case cases[] = {
        {desktop + "\\backupfolder", desktop + "/backupfolder"},
        {desktop + "\\backupfolder\\inner\\", desktop + "/backupfolder/inner"},
        {desktop + "//backupfolder/./inner", desktop + "/backupfolder/inner"},
        {"backupfolder", desktop + "/backupfolder"},  // relative to the Desktop
        {"/", "/"},
        {"\\", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ResolveFolderPath(c.text).path, c.path);
    }
    // The root resolves as a Drive whose selected path is its own path.
    EXPECT_EQ(ResolveFolderPath("/").kind, FolderKind::Drive);
    EXPECT_EQ(SelectedPath(ResolveFolderPath("/")), "/");

    // A missing folder fails, and the message quotes the text as given, backslash and all.
    try {
        ResolveFolderPath(desktop + "\\missing");
        ADD_FAILURE() << "resolved a missing folder";
    } catch (const horumina::EShellPathError& e) {
        EXPECT_EQ(std::string(e.what()), "Error setting path: \"" + desktop + "\\missing\"");
    }
}

TEST_F(ShellNamespaceTest, DesktopListsMyComputerHomeThenItsFoldersByName)
{
    // Mixed-case names show that the listing sorts without regard to case: alpha, Beta, gamma,
    // Zeta.
    for (const char* name : {"gamma", "Beta", "alpha", ".hidden", "Zeta"})
        fs::create_directories(desktop + "/" + name);
    write(desktop + "/notes.txt", "not a folder");
    fs::create_directories(home + "/elsewhere");
    // A symlink to a folder is listed like a folder, while the plain file and the symlink to it
    // are left out.
    fs::create_directory_symlink(home + "/elsewhere", desktop + "/link");
    fs::create_symlink(desktop + "/notes.txt", desktop + "/filelink");

    const ShellFolder top = ResolveRoot("rfDesktop");
    const std::vector<ShellFolder> children = ListChildren(top, false);
    EXPECT_EQ(Names(children),
              (std::vector<std::string>{std::string(MyComputerDisplayName()), std::string(HomeDisplayName()),
                                        "alpha", "Beta", "gamma", "link", "Zeta"}));
    // Home sits second, after My Computer, and points at HOME itself.
    EXPECT_EQ(children[1].path, home);
    EXPECT_EQ(children[2].path, desktop + "/alpha");

    const std::vector<std::string> withHidden = Names(ListChildren(top, true));
    // With hidden folders included, .hidden sorts first among the folders, after the two special
    // nodes.
    EXPECT_EQ(withHidden[2], ".hidden");

    // A home that is the desktop itself is not listed twice.
    testsupport::SetEnvironment("HOME", desktop);
    write(desktop + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME\"\n");
    // Home is dropped, so the first folder, alpha, moves up to index 1.
    EXPECT_EQ(Names(ListChildren(ResolveRoot("rfDesktop"), false))[1], "alpha");
}

TEST_F(ShellNamespaceTest, HasChildrenCountsOnlyWhatTheListingWouldShow)
{
    fs::create_directories(desktop + "/withSub/sub");
    fs::create_directories(desktop + "/onlyFiles");
    write(desktop + "/onlyFiles/a.txt", "a");
    fs::create_directories(desktop + "/onlyHidden/.git");
    fs::create_directories(desktop + "/onlyLink");
    fs::create_directory_symlink(home, desktop + "/onlyLink/home");
    fs::create_directories(desktop + "/brokenLink");
    fs::create_directory_symlink(home + "/nowhere", desktop + "/brokenLink/x");

    struct Case {
        const char* folder;
        bool hidden;
        bool has;
    };
    // Only what a listing shows counts: a file never, a dot folder only when hidden folders are
    // asked for. A link to a folder counts, a dangling link does not.
    const Case cases[] = {
        {"withSub", false, true},   {"onlyFiles", false, false}, {"onlyHidden", false, false},
        {"onlyHidden", true, true}, {"onlyLink", false, true},   {"brokenLink", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const ShellFolder folder = ResolveFolderPath(desktop + "/" + c.folder);
        EXPECT_EQ(HasChildren(folder, c.hidden), c.has);
        // HasChildren must agree with whether ListChildren returns anything, case by case.
        EXPECT_EQ(!ListChildren(folder, c.hidden).empty(), c.has);
    }
}

TEST_F(ShellNamespaceTest, MyComputerListsTheRootFirstAsADrive)
{
    const std::vector<ShellFolder> drives = ListChildren(ResolveRoot("rfMyComputer"), false);
    ASSERT_FALSE(drives.empty());
    // Whatever else is mounted, the first entry is the root as a Drive.
    EXPECT_EQ(drives[0].kind, FolderKind::Drive);
    EXPECT_EQ(SelectedPath(drives[0]), "/");
}

TEST_F(ShellNamespaceTest, FavoritesListUserDirectoriesAndLocalBookmarks)
{
    fs::create_directories(home + "/Documents");
    fs::create_directories(home + "/Musik");
    fs::create_directories(home + "/my projects");
    fs::create_directories(home + "/plain");
    // Music points at an existing folder, Videos at $HOME itself and Pictures at a missing folder.
    write(home + "/.config/user-dirs.dirs",
          "XDG_MUSIC_DIR=\"$HOME/Musik\"\nXDG_VIDEOS_DIR=\"$HOME/\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // Bookmarks: a labelled, percent-encoded local path, a remote one, a missing one, one
    // repeating Documents, and one without a label.
    write(home + "/.config/gtk-3.0/bookmarks", "file://" + home +
                                                   "/my%20projects Projects\n"
                                                   "sftp://example.org/srv Server\n"
                                                   "file://" +
                                                   home +
                                                   "/missing Missing\n"
                                                   "file://" +
                                                   home +
                                                   "/Documents Again\n"
                                                   "file://" +
                                                   home + "/plain\n");

    const std::vector<ShellFolder> places = ListChildren(ResolveRoot("rfFavorites"), false);
    // Desktop and Documents by their defaults, Music as configured; Videos
    // points at $HOME (switched off) and Pictures is missing.
    EXPECT_EQ(Names(places),
              (std::vector<std::string>{"Desktop", "Documents", "Musik", "Projects", "plain"}));
    // The labelled bookmark shows by its label but keeps its decoded path, with %20 turned into a
    // space, and is a Place.
    EXPECT_EQ(places[3].path, home + "/my projects");
    EXPECT_EQ(places[3].kind, FolderKind::Place);
}

TEST_F(ShellNamespaceTest, RenameKeepsTheParentAndRefusesWhatItCannotDo)
{
    fs::create_directories(desktop + "/old");
    fs::create_directories(desktop + "/taken");
    const ShellFolder old = ResolveFolderPath(desktop + "/old");

    // Rename stays in the same parent and updates both the path and the display name.
    const ShellFolder renamed = Rename(old, "new");
    EXPECT_EQ(renamed.path, desktop + "/new");
    EXPECT_EQ(renamed.displayName, "new");
    EXPECT_TRUE(fs::is_directory(desktop + "/new"));
    EXPECT_FALSE(fs::exists(desktop + "/old"));

    // Each is refused: an existing sibling, an empty name, the dot names, and names holding either
    // separator. The error quotes the name in place of the template's %s.
    for (const std::string bad : {"taken", "", ".", "..", "a/b", "a\\b"}) {
        SCOPED_TRACE(bad);
        try {
            Rename(renamed, bad);
            ADD_FAILURE() << "renamed to " << bad;
        } catch (const horumina::ERenameError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("%s に名前を変更できませんでした。").replace(0, 2, bad));
        }
    }
    EXPECT_TRUE(fs::is_directory(desktop + "/new"));
    // taken is still empty, so no refused rename moved new into it.
    EXPECT_TRUE(fs::is_empty(desktop + "/taken"));

    // Special folders and a drive cannot be renamed, and Rename on one throws ERenameError.
    EXPECT_FALSE(CanRename(ResolveRoot("rfDesktop")));
    EXPECT_FALSE(CanRename(ResolveRoot("rfMyComputer")));
    EXPECT_FALSE(CanRename(ResolveFolderPath("/")));
    EXPECT_THROW(Rename(ResolveRoot("rfDesktop"), "x"), horumina::ERenameError);
}

TEST_F(ShellNamespaceTest, FolderBoxShowsTheDesktopItsChildrenAndTheDrives)
{
    fs::create_directories(desktop + "/work");
    // The folder box flattens the tree into items with an indent level: Desktop at 0, My Computer
    // at 1, its drives at 2, then home and the Desktop's folders at 1.
    const std::vector<FolderBoxItem> items = FolderBoxItems();
    // At least five items: Desktop, My Computer, one drive, home and work.
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ(items[0].folder.kind, FolderKind::Desktop);
    EXPECT_EQ(items[0].level, 0);
    EXPECT_EQ(items[1].folder.kind, FolderKind::MyComputer);
    EXPECT_EQ(items[1].level, 1);
    EXPECT_EQ(items[2].folder.path, "/");
    EXPECT_EQ(items[2].level, 2);
    // after the drives: home, then the desktop's folders
    EXPECT_EQ(items[items.size() - 2].folder.kind, FolderKind::Home);
    // work, the Desktop's only folder, is the last item, at level 1 like home.
    EXPECT_EQ(items.back().folder.path, desktop + "/work");
    EXPECT_EQ(items.back().level, 1);
}

}  // namespace
