#include "PathCharacters.h"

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
