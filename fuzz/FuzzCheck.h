#pragma once
// What the fuzz targets share: a check that stops the run with a message (so
// that libFuzzer keeps the input), and a cursor that takes an expected text
// apart piece by piece.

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

#define FUZZ_CHECK(condition, why)                             \
    do {                                                       \
        if (!(condition))                                      \
            ::fuzz::Fail(#condition, why, __FILE__, __LINE__); \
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

}  // namespace fuzz
