#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, DecodesStrictlyAndEncodesBack)
{
    struct Case {
        const char* name;
        std::string text;
        char32_t character;
        std::size_t length;
        bool valid;
    };
    const Case cases[] = {
        {"ASCII", "a", U'a', 1, true},
        {"two bytes", "\xC3\x84", U'\u00C4', 2, true},
        {"three bytes", "データ", U'\u30C7', 3, true},
        {"four bytes", "\xF0\x9F\x8D\xBA", U'\U0001F37A', 4, true},
        {"largest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, true},
        {"largest of two bytes", "\xDF\xBF", U'\u07FF', 2, true},
        {"smallest of three bytes", "\xE0\xA0\x80", U'\u0800', 3, true},
        {"last before the surrogates", "\xED\x9F\xBF", U'\uD7FF', 3, true},
        {"first after the surrogates", "\xEE\x80\x80", U'\uE000', 3, true},
        {"last surrogate", "\xED\xBF\xBF", U'\uFFFD', 1, false},
        {"stray continuation byte", "\x80", U'\uFFFD', 1, false},
        {"cut short", "\xE3\x83", U'\uFFFD', 1, false},
        {"a non-continuation inside", "\xE3\x41\x83", U'\uFFFD', 1, false},
        {"overlong NUL", "\xC0\x80", U'\uFFFD', 1, false},
        {"overlong three bytes", "\xE0\x80\xAF", U'\uFFFD', 1, false},
        {"surrogate", "\xED\xA0\x80", U'\uFFFD', 1, false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U'\uFFFD', 1, false},
        {"no lead byte at all", "\xFF", U'\uFFFD', 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const horumina::platform::Utf8Character d = horumina::platform::DecodeUtf8(c.text, 0);
        EXPECT_EQ(d.character, c.character);
        EXPECT_EQ(d.length, c.length);
        EXPECT_EQ(d.valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(horumina::platform::EncodeUtf8(d.character), c.text.substr(0, d.length));
        }
    }
    // Decoding starts where it is told and looks no further than the text.
    EXPECT_EQ(horumina::platform::DecodeUtf8("a\xC3\x84", 1).character, U'\u00C4');
    EXPECT_FALSE(horumina::platform::DecodeUtf8(std::string_view("\xC3\x84", 1), 0).valid);
}
