#include "script/PathCharacters.h"

#include <gtest/gtest.h>

#include <optional>

using horumina::PathCharacterRefusal;
using Kind = horumina::EPathCharacterError::Kind;

// Every character that would end or break an XCOPY line in cmd, and the
// neighbours of each that must still go in as they are.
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
        {U'\t', std::nullopt},
        {U' ', std::nullopt},
        {U'%', std::nullopt},
        {U'!', std::nullopt},
        {U'&', std::nullopt},
        {U'^', std::nullopt},
        {U'\'', std::nullopt},
        {0x007F, std::nullopt},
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
        {u"C:\\\U0001F37A", u"D:\\", std::nullopt, 0},  // a pair is one character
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
            horumina::CheckEntryPaths(c.source, c.destination);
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
