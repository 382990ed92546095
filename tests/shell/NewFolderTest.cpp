/*
 * Checks two things about making a new folder. The path is the destination and the name joined by
 * one backslash, and the message adds its suffix to that path. Creating a folder makes one level
 * only; otherwise it throws an EInOutError with the system's code and that code's text.
 */
#include "errors/Errors.h"
#include "shell/NewFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace horumina;
namespace fs = std::filesystem;

TEST(NewFolder, PathIsTheDestinationBackslashTheNameWithNothingMerged)
{
    struct Case {
        const char* destination;
        const char* name;
        const char* path;
    };
    // Nothing is trimmed or merged. A root ending in a backslash gains a second one, an empty name
    // leaves a trailing backslash, and spaces around a name survive.
    const Case cases[] = {
        {"D:\\back up", "backupfolder", "D:\\back up\\backupfolder"},
        {"C:\\", "new", "C:\\\\new"},  // a drive root: two backslashes
        {"/tmp", "", "/tmp\\"},
        {"", "new", "\\new"},  // nothing selected
        {"マイ コンピュータ", " a ", "マイ コンピュータ\\ a "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ComposeNewFolderPath(c.destination, c.name), c.path);
    }
    EXPECT_EQ(FolderCreatedMessage("D:\\x\\new"), "D:\\x\\newが作成されました");
}

using NewFolderTest = testsupport::FreshFolderTest;

TEST_F(NewFolderTest, CreatesOneLevelAndRaisesTheSystemsCodeOtherwise)
{
    const std::string made = ComposeNewFolderPath(dir.string(), "backupfolder");
    CreateNewFolder(made);
    EXPECT_TRUE(fs::is_directory(dir / "backupfolder"));

    struct Case {
        std::string path;
        int code;
    };
    // The second path has a missing folder between the created one and the new name.
    const Case cases[] = {
        {made, 183},                                             // exists already
        {ComposeNewFolderPath(made + "\\missing", "inner"), 3},  // no parent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            CreateNewFolder(c.path);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(std::string(e.what()), EInOutError::textFor(c.code));
        }
    }
    EXPECT_FALSE(fs::exists(dir / "backupfolder" / "missing"));
}
