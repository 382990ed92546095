#include "script/PathCharacters.h"
#include "script/ScriptFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using horumina::PathCharacterRefusal;
using Kind = horumina::EPathCharacterError::Kind;

// Every character that would end or break an XCOPY line in cmd or show the
// reader another text than the one used, and the neighbours of each that must
// still go in as they are.
TEST(PathCharacters, RefusesWhatBreaksTheLineAndNothingElse)
{
    struct Case {
        char32_t character;
        std::optional<Kind> refusal;
    };
    const Case cases[] = {
        {U'\r', Kind::LineBreak},
        {U'\n', Kind::LineBreak},
        {0x2028, Kind::LineBreak},
        {0x2029, Kind::LineBreak},
        {0xFDD0, Kind::LineBreak},
        {0xFDD1, Kind::LineBreak},
        {U'"', Kind::DoubleQuote},
        {0x0000, Kind::ControlCharacter},
        {0x0001, Kind::ControlCharacter},
        {0x001A, Kind::ControlCharacter},
        {0x001F, Kind::ControlCharacter},
        {0xD800, Kind::UnpairedSurrogate},
        {0xDFFF, Kind::UnpairedSurrogate},
        {0x007F, Kind::ControlCharacter},  // DEL, which cmd drops
        {0x0080, Kind::ControlCharacter},
        {0x0085, Kind::ControlCharacter},  // next line
        {0x009F, Kind::ControlCharacter},
        {0x202A, Kind::DirectionControl},
        {0x202E, Kind::DirectionControl},  // right-to-left override
        {0x2066, Kind::DirectionControl},
        {0x2069, Kind::DirectionControl},
        {U'\t', std::nullopt},
        {U' ', std::nullopt},
        {U'%', std::nullopt},
        {U'!', std::nullopt},
        {U'&', std::nullopt},
        {U'^', std::nullopt},
        {U'\'', std::nullopt},
        {U'~', std::nullopt},
        {0x00A0, std::nullopt},  // a no-break space is a character of names
        {0x2027, std::nullopt},
        {0x202F, std::nullopt},
        {0x2065, std::nullopt},
        {0x206A, std::nullopt},
        {0x201D, std::nullopt},  // a typographic quote is a character of names
        {0xFF02, std::nullopt},  // and so is a full-width one
        {0xD7FF, std::nullopt},
        {0xE000, std::nullopt},
        {0xFDD2, std::nullopt},
        {U'デ', std::nullopt},
        {0x1F37A, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        EXPECT_EQ(PathCharacterRefusal(c.character), c.refusal);
    }
}

// The window's UTF-16 text: pairs read as one character, the first refused
// character named, the source checked before the destination.
TEST(PathCharacters, EntryPathsNameTheFirstRefusedCharacterOfTheRightPath)
{
    using Path = horumina::EPathCharacterError::Path;
    struct Case {
        std::u16string source;
        std::u16string destination;
        std::optional<Path> path;
        char32_t character;
    };
    const Case cases[] = {
        {u"C:\\データ\t%!&^", u"D:\\back up", std::nullopt, 0},
        {u"C:\\\U0001F37A", u"D:\\", std::nullopt, 0},      // a pair is one character
        {u"C:\\\U00020BFF", u"D:\\", std::nullopt, 0},      // D842 DFFF: the last low half
        {u"C:\\a\u200Bb", u"D:\\\uFEFF", std::nullopt, 0},  // existing paths keep invisible marks
        {u"C:\\a\r\nb", u"D:\\", Path::Source, U'\r'},
        {u"C:\\a", u"D:\\\"b\"", Path::Destination, U'"'},
        {u"C:\\a\x001A", u"D:\\\n", Path::Source, 0x1A},                              // the source first
        {std::u16string(u"C:\\") + char16_t(0xD83C), u"D:\\", Path::Source, 0xD83C},  // high at the end
        {std::u16string(u"C:\\") + char16_t(0xDF7A) + u"x", u"D:\\", Path::Source, 0xDF7A},  // low alone
        {u"C:\\a", std::u16string(u"D:\\") + char16_t(0xD83C) + u"x", Path::Destination, 0xD83C},
        {u"C:\\a", std::u16string(1, u'\0'), Path::Destination, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        try {
            horumina::CheckEntryPaths(c.source, c.destination, horumina::TCopyOptions::AtStart());
            EXPECT_FALSE(c.path) << "nothing refused";
        } catch (const horumina::EPathCharacterError& e) {
            ASSERT_TRUE(c.path) << e.what();
            EXPECT_EQ(e.character(), c.character);
            EXPECT_EQ(std::string(e.what()),
                      horumina::EPathCharacterError(*c.path, *PathCharacterRefusal(c.character), c.character)
                          .what());
        }
    }
}

// The script folder and name of 作成 and 確認, and the destination and new
// name of フォルダ作成, go through the same table: the message names the
// text, the character by its code, and what was not done.
TEST(PathCharacters, NamesAndFoldersAreCheckedBeforeAnythingIsOpened)
{
    using Action = horumina::RefusedAction;
    struct Case {
        const char* name;
        std::function<void()> check;
        const char* message;  // nullptr: nothing refused
    };
    const auto script = [](std::u16string folder, std::u16string name, Action action) {
        return [=] { horumina::CheckScriptPathParts(folder, name, action); };
    };
    const auto newFolder = [](std::u16string destination, std::u16string name) {
        return [=] { horumina::CheckNewFolderParts(destination, name); };
    };
    const Case cases[] = {
        {"a plain name", script(u"/home/u/Desktop", u"毎日 backup", Action::CreateFile), nullptr},
        {"NUL in the name", script(u"/home/u/Desktop", std::u16string(u"notes\0x", 7), Action::CreateFile),
         "作成するファイル名に制御文字 (U+0000) が含まれているため、ファイルを作成しませんでした"},
        {"a line break in the folder", script(u"/home/u/a\nb", u"backup", Action::CreateFile),
         "作成するファイルの場所に改行が含まれているため、ファイルを作成しませんでした"},
        {"the folder before the name", script(u"C:\\\"x", u"\x7F", Action::TrialRun),
         "作成するファイルの場所にダブルクォート (\") が含まれているため、確認を実行しませんでした"},
        // No folder chosen: the file would go to the root of the file system.
        {"no folder, for 作成", script(u"", u"backup", Action::CreateFile),
         "作成するファイルの場所が選ばれていないため、ファイルを作成しませんでした。（１）で場所を選んでくだ"
         "さい"},
        {"no folder, for 確認", script(u"", u"\x7F", Action::TrialRun),
         "作成するファイルの場所が選ばれていないため、確認を実行しませんでした。（１）で場所を選んでくださ"
         "い"},
        {"a direction control in the name", script(u"C:\\", u"txt.\u202Eexe", Action::TrialRun),
         "作成するファイル名に文字の向きを変える制御文字 (U+202E) "
         "が含まれているため、確認を実行しませんでした"},
        {"a plain new folder", newFolder(u"D:\\back up", u"2024年"), nullptr},
        {"NUL in a new name", newFolder(u"D:\\", std::u16string(u"x\0y", 3)),
         "新しいフォルダ名に制御文字 (U+0000) が含まれているため、フォルダを作成しませんでした"},
        {"a quote in a new name", newFolder(u"D:\\", u"q\"uote"),
         "新しいフォルダ名にダブルクォート (\") が含まれているため、フォルダを作成しませんでした"},
        {"a C1 control in the destination", newFolder(u"D:\\\u0085", u"x"),
         "保存先のパスに制御文字 (U+0085) が含まれているため、フォルダを作成しませんでした"},
        {"an invisible mark in the name", script(u"/home/u/Desktop", u"backup\u200B", Action::CreateFile),
         "作成するファイル名に見えない文字 (U+200B) が含まれているため、ファイルを作成しませんでした"},
        {"an invisible mark in a new name", newFolder(u"D:\\", u"\uFEFF2024"),
         "新しいフォルダ名に見えない文字 (U+FEFF) が含まれているため、フォルダを作成しませんでした"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.check();
            EXPECT_EQ(c.message, nullptr) << "nothing refused";
        } catch (const horumina::Exception& e) {
            ASSERT_NE(c.message, nullptr) << e.what();
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A name that the system gives a new file or folder holds no mark that shows
// as nothing: with one, the new file would look exactly like another. The
// folder it goes into exists already and keeps whatever Windows allows; so
// do the marks that change how their neighbour is drawn.
TEST(PathCharacters, AMadeNameHoldsNoInvisibleMark)
{
    using Action = horumina::RefusedAction;
    using Path = horumina::EPathCharacterError::Path;
    struct Case {
        char32_t mark;
        bool refused;
    };
    const Case cases[] = {
        {0x200B, true},    // zero-width space
        {0x200C, true},    // zero-width non-joiner
        {0x200D, true},    // zero-width joiner
        {0x200E, true},    // left-to-right mark
        {0x200F, true},    // right-to-left mark
        {0x061C, true},    // Arabic letter mark
        {0xFEFF, true},    // byte order mark
        {0x00AD, true},    // soft hyphen
        {0x034F, true},    // combining grapheme joiner
        {0x180E, true},    // Mongolian vowel separator
        {0x2060, true},    // word joiner
        {0x2064, true},    // invisible plus
        {0x3164, true},    // Hangul filler
        {0x206A, true},    // inhibit symmetric swapping: the first deprecated control
        {0x206F, true},    // nominal digit shapes: the last
        {0xFFF9, true},    // interlinear annotation anchor
        {0xFFFB, true},    // interlinear annotation terminator
        {0x1BCA0, true},   // shorthand format letter overlap
        {0x1BCA3, true},   // shorthand format up step
        {0x1D173, true},   // musical symbol begin beam
        {0x1D17A, true},   // musical symbol end phrase
        {0xE0000, true},   // the tags' first
        {0xE0001, true},   // language tag
        {0xE007F, true},   // cancel tag
        {0x200A, false},   // hair space: a blank with a width
        {0x2010, false},   // hyphen
        {0x3000, false},   // ideographic space, as the IME types it
        {0xFE0F, false},   // emoji presentation
        {0xE0100, false},  // a kanji's variant form
        {0xFFFC, false},   // object replacement, drawn as a box
        {0x2070, false},   // superscript zero, after the deprecated controls
        {0x1BC9F, false},  // a shorthand full stop, before its format controls
        {0x1D172, false},  // a musical flag, drawn, before the format controls
        {0x1D17B, false},  // a musical accent, drawn, after them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.mark));
        std::u16string mark;
        if (c.mark > 0xFFFF) {
            mark += char16_t(0xD800 + ((c.mark - 0x10000) >> 10));
            mark += char16_t(0xDC00 + ((c.mark - 0x10000) & 0x3FF));
        } else {
            mark += char16_t(c.mark);
        }
        const std::u16string name = u"backup" + mark;
        const std::u16string folder = u"C:\\back" + mark + u"up";
        const struct {
            Path path;
            Action action;
            std::function<void()> check;
        } refusing[] = {
            {Path::ScriptName, Action::CreateFile,
             [&] { horumina::CheckScriptPathParts(u"C:\\", name, Action::CreateFile); }},
            {Path::ScriptName, Action::TrialRun,
             [&] { horumina::CheckScriptPathParts(u"C:\\", name, Action::TrialRun); }},
            {Path::NewFolderName, Action::CreateFolder,
             [&] { horumina::CheckNewFolderParts(u"D:\\", name); }},
        };
        for (const auto& r : refusing) {
            try {
                r.check();
                EXPECT_FALSE(c.refused) << "nothing refused";
            } catch (const horumina::EPathCharacterError& e) {
                ASSERT_TRUE(c.refused) << e.what();
                EXPECT_EQ(
                    std::string(e.what()),
                    horumina::EPathCharacterError(r.path, Kind::InvisibleMark, c.mark, r.action).what());
            }
        }
        EXPECT_NO_THROW(horumina::CheckScriptPathParts(folder, u"backup", Action::CreateFile));
        EXPECT_NO_THROW(horumina::CheckNewFolderParts(folder, u"2024"));
        EXPECT_NO_THROW(horumina::CheckEntryPaths(folder, folder, horumina::TCopyOptions::AtStart()));
    }
}

// A character of the table that reaches the save is named by its code only:
// drawn, a direction control would turn the message around, and an invisible
// mark or the replacement character would name nothing the user can see.
TEST(PathCharacters, TheShiftJisMessageNeverDrawsARefusedCharacter)
{
    struct Case {
        const char* text;
        const char* code;
        const char* drawn;  // what must not stand in the message
    };
    const Case cases[] = {
        {"C:\\b\u202Etxt.exe", "U+202E", "\u202E"},
        {"C:\\b\u2066x", "U+2066", "\u2066"},
        {"C:\\b\u0085x", "U+0085", "\u0085"},
        {"C:\\b\u200Bx", "U+200B", "\u200B"},  // an invisible mark would show as nothing
        {"C:\\b\uFFFDx", "U+FFFD", "\uFFFD"},  // it stands for a byte that was no character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        try {
            horumina::ScriptFileBytes(c.text);
            ADD_FAILURE() << "no error";
        } catch (const horumina::EEncodingError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.code), std::string::npos) << message;
            EXPECT_EQ(message.find(c.drawn), std::string::npos) << message;
        }
    }
}
