#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Launch.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(Cp932, EncodesAsWindowsDoes)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"ASCII and CR LF", "XCOPY \"a\"\r\n", "XCOPY \"a\"\r\n"},
        {"kana and kanji", "データ日記", "\x83\x66\x81\x5B\x83\x5E\x93\xFA\x8B\x4C"},
        {"half-width katakana", "ｱ", "\xB1"},
        {"full-width tilde", "～", "\x81\x60"},
        {"full-width hyphen-minus", "－", "\x81\x7C"},
        {"NEC special: circled one", "①", "\x87\x40"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const horumina::platform::Cp932Result r = horumina::platform::EncodeCp932(c.utf8);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.bytes, c.bytes);
    }
}

TEST(Cp932, RefusesWhatTheCodePageCannotHoldAndNamesIt)
{
    struct Case {
        std::string utf8;
        char32_t bad;
    };
    const Case cases[] = {
        {"abc\xF0\x9F\x8D\xBA", U'\U0001F37A'},  // beer mug emoji
        {"Ä", U'\u00C4'},
        {"한글", U'\uD55C'},
        {"ok\xFFno", U'\uFFFD'},      // not UTF-8 at all
        {"cut \xE3\x83", U'\uFFFD'},  // a sequence cut short
        // Look-alikes that would come back as other characters: the yen sign
        // as a backslash would move a path elsewhere.
        {"C:\\a\u00A5b", U'\u00A5'},
        {"\u301C", U'\u301C'},
        {"\xC0\x80", U'\uFFFD'},  // an overlong NUL, no character at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const horumina::platform::Cp932Result r = horumina::platform::EncodeCp932(c.utf8);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.badCharacter, c.bad);
    }
}

// Reading a saved script back. A half-width kana is one byte that becomes
// three: a text of nothing else needs the most room per byte read.
TEST(Cp932, DecodesBackWithRoomForTheLongestText)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;
    };
    std::string kana17;
    for (int i = 0; i < 17; ++i)
        kana17 += "ｱ";
    const Case cases[] = {
        {"half-width katakana, 17 bytes", std::string(17, '\xB1'), kana17},
        {"kana, kanji and CR LF", "\x83\x66\x81\x5B\x83\x5E\r\n", "データ\r\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const horumina::platform::Cp932Decoded d = horumina::platform::DecodeCp932(c.bytes);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.utf8, c.utf8);
    }
    const horumina::platform::Cp932Decoded cut = horumina::platform::DecodeCp932("ab\x83");
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.badOffset, 2u);
}

using DirectoryTest = testsupport::FreshFolderTest;

TEST_F(DirectoryTest, CreatesOneLevelAndReportsWindowsCodes)
{
    EXPECT_EQ(horumina::platform::CreateDirectoryOneLevel(At("new")), 0);
    EXPECT_TRUE(fs::is_directory(dir / "new"));
    EXPECT_EQ(horumina::platform::CreateDirectoryOneLevel(At("new\\inner")), 0);
    EXPECT_TRUE(fs::is_directory(dir / "new" / "inner"));

    std::ofstream(dir / "file").put('x');
    struct Case {
        const char* name;
        std::string path;
        int code;
    };
    const Case cases[] = {
        {"exists already", At("new"), horumina::platform::error::kAlreadyExists},
        {"a trailing separator names the folder itself", At("new\\"),
         horumina::platform::error::kAlreadyExists},
        {"missing parent", At("missing\\child"), horumina::platform::error::kPathNotFound},
        {"a file on the way", At("file\\child"), horumina::platform::error::kPathNotFound},
#ifndef _WIN32
        // Windows answers an over-long name with a code of its own; the
        // Windows tests take the invalid name from a forbidden character instead.
        {"name too long", At(std::string(300, 'n')), horumina::platform::error::kInvalidName},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(horumina::platform::CreateDirectoryOneLevel(c.path), c.code);
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

#ifndef _WIN32
// A "\" inside a Linux folder name is part of the name: a path the system
// handed out reaches the system as it is, and only where no entry of the
// literal name exists is a "\" read as the separator that ホルミナ composed
// or the user typed. Here "a\b" and "a/b" both exist.
TEST_F(DirectoryTest, ABackslashInsideANameStaysPartOfTheName)
{
    fs::create_directories(dir / "a\\b");
    fs::create_directories(dir / "a" / "b" / "c");
    const std::string literal = (dir / "a\\b").string();
    struct Case {
        const char* name;
        std::string text;
        std::string folder;  // what ResolveFolder finds
    };
    const Case cases[] = {
        {"as handed out", literal, literal},
        {"composed with \\", At("a\\b"), literal},
        // "a\b" exists as written, so it is not split to reach "a/b/c".
        {"only the separators' reading exists", At("a\\b\\c"), ""},
        {"typed with /", (dir / "a" / "b").string(), (dir / "a" / "b").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(horumina::platform::ResolveFolder(c.text, {}), c.folder);
    }

    // Every other call into the system reads the path the same way.
    EXPECT_EQ(horumina::platform::CreateDirectoryOneLevel(literal + "\\made-here"), 0);
    EXPECT_EQ(horumina::platform::ListSubfolders(literal, false),
              (std::vector<horumina::platform::Subfolder>{{"made-here", {}}}));
    EXPECT_TRUE(horumina::platform::HasSubfolders(literal, false));
    EXPECT_TRUE(horumina::platform::RenameFolder(literal + "/made-here", "renamed"));
    EXPECT_EQ(horumina::platform::ReplaceFileAtomically(literal + "\\backup.bat", "x"),
              horumina::platform::WriteResult::Ok);
    EXPECT_EQ(horumina::platform::LaunchArguments(
                  {horumina::platform::Launch::Kind::OpenWithSystem, literal + "\\backup.bat"}),
              (std::vector<std::string>{"xdg-open", literal + "/backup.bat"}));
    EXPECT_TRUE(fs::is_directory(dir / "a\\b" / "renamed"));
    EXPECT_TRUE(fs::is_regular_file(dir / "a\\b" / "backup.bat"));
    std::vector<std::string> below;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "a"))
        below.push_back(fs::relative(entry.path(), dir).string());
    std::sort(below.begin(), below.end());
    EXPECT_EQ(below, (std::vector<std::string>{"a/b", "a/b/c"}));
}
#endif
