// The batch file the window shows: which file 作成, 確認 and 予約 reach, and
// when entries count as unsaved.

#include "errors/Errors.h"
#include "script/ShownScript.h"

#include <gtest/gtest.h>

#include <string>

using horumina::RefusedAction;
using horumina::ShownScript;

TEST(ShownScript, TheOpenedFileKeepsItsSpellingOnlyWhileOneStillNamesIt)
{
    ShownScript shown;
    shown.Opened("C:\\data", "PLAN", ".BAT", "XCOPY \"a\" \"b\" /D\r\n");
    struct Row {
        const char16_t* folder;
        const char16_t* name;
        const char* path;
    };
    const Row rows[] = {
        {u"C:\\data", u"PLAN", "C:\\data\\PLAN.BAT"},  // the very file opened
        {u"C:\\data", u"plan", "C:\\data\\plan.bat"},  // a name typed anew
        {u"C:\\data", u"PLAN2", "C:\\data\\PLAN2.bat"},
        {u"C:\\other", u"PLAN", "C:\\other\\PLAN.bat"},  // another folder
    };
    for (const Row& row : rows)
        EXPECT_EQ(shown.Path(row.folder, row.name, RefusedAction::CreateFile), row.path) << row.path;

    // Nothing opened: always "<name>.bat".
    EXPECT_EQ(ShownScript().Path(u"C:\\data", u"PLAN", RefusedAction::TrialRun), "C:\\data\\PLAN.bat");
}

TEST(ShownScript, ThePartsAreCheckedBeforeAnyPathIsMade)
{
    ShownScript shown;
    EXPECT_THROW(shown.Path(u"", u"backup", RefusedAction::CreateFile), horumina::ENoScriptFolderError);
    EXPECT_THROW(shown.Path(u"C:\\data", u"a\nb", RefusedAction::Schedule), horumina::EPathCharacterError);
    try {
        shown.Path(u"C:\\data", u"a\"b", RefusedAction::Schedule);
        ADD_FAILURE() << "a double quote in the name was taken";
    } catch (const horumina::EPathCharacterError& e) {
        EXPECT_NE(std::string(e.what()).find("予約の画面を開きませんでした"), std::string::npos) << e.what();
    }
}

TEST(ShownScript, EntriesAreUnsavedUntilSavedOrOpened)
{
    ShownScript shown;
    const std::string one = "XCOPY \"a\" \"b\" /D\r\n";
    const std::string two = one + "XCOPY \"c\" \"d\" /D\r\n";
    EXPECT_FALSE(shown.HasUnsavedEntries(""));  // an empty script loses nothing
    EXPECT_TRUE(shown.HasUnsavedEntries(one));
    shown.Saved(one);
    EXPECT_FALSE(shown.HasUnsavedEntries(one));
    EXPECT_TRUE(shown.HasUnsavedEntries(two));
    shown.Opened("C:\\data", "plan", ".bat", two);
    EXPECT_FALSE(shown.HasUnsavedEntries(two));
    EXPECT_TRUE(shown.HasUnsavedEntries(one));
}
