#pragma once
// What the fuzz targets share: a check that stops the run with a message (so
// that libFuzzer keeps the input), a cursor that takes an expected text apart
// piece by piece, and a UTF-8 reader of their own.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Fail(const char* condition, const char* why, const char* file, int line)
{
    std::fprintf(stderr, "\n%s:%d: %s\n  failed: %s\n", file, line, why, condition);
    std::abort();
}

#define FUZZ_CHECK(condition, why)                                    \
    do {                                                              \
        if (!(condition))                                             \
            ::fuzz::Fail(#condition, why, __FILE__, __LINE__);        \
    } while (0)

// Walks through a text; each Take succeeds only if the text goes on with
// exactly that piece.
class Cursor {
public:
    explicit Cursor(std::string_view text) : rest_(text) {}

    bool Take(std::string_view piece)
    {
        if (rest_.substr(0, piece.size()) != piece)
            return false;
        rest_.remove_prefix(piece.size());
        return true;
    }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

inline std::size_t CountQuotes(std::string_view text)
{
    std::size_t n = 0;
    for (char c : text)
        n += c == '"';
    return n;
}

// Reads UTF-8 the strict way (no overlong forms, no surrogates, nothing above
// U+10FFFF). A broken sequence reads as one U+FFFD and sets `broken`.
struct Utf8Reading {
    std::u32string characters;
    bool broken = false;
};

inline Utf8Reading ReadUtf8(std::string_view s)
{
    Utf8Reading r;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            r.characters += char32_t(b);
            ++i;
            continue;
        }
        int extra = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
            if (b == 0xE0)
                lo = 0xA0;  // overlong
            if (b == 0xED)
                hi = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
            if (b == 0xF0)
                lo = 0x90;  // overlong
            if (b == 0xF4)
                hi = 0x8F;  // above U+10FFFF
        } else {
            r.characters += U'\uFFFD';
            r.broken = true;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= s.size()) {
                ok = false;
                break;
            }
            const auto n = static_cast<unsigned char>(s[j]);
            const unsigned char low = k == 0 ? lo : 0x80, high = k == 0 ? hi : 0xBF;
            if (n < low || n > high) {
                ok = false;
                break;
            }
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            r.characters += U'\uFFFD';
            r.broken = true;
            i = j;  // the broken sequence's longest valid beginning
            continue;
        }
        r.characters += c;
        i = j;
    }
    return r;
}

}  // namespace fuzz
