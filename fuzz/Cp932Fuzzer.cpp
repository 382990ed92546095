// The conversion of the script text to code page 932, with any bytes. It must
// either refuse, naming the first character of the input that the code page
// cannot hold (U+FFFD where the input is no UTF-8 there), or give bytes that
// decode back to exactly the input. ScriptFileBytes must agree with it.
//
// Which characters the code page holds is learnt here from the other
// direction only: every character that some one- or two-byte sequence
// decodes to (iconv, CP932 to UTF-8).

#include "FuzzCheck.h"
#include "errors/Errors.h"
#include "platform/Text.h"
#include "platform/Utf8.h"
#include "script/ScriptFile.h"

#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The characters of a text; a broken sequence reads as U+FFFD.
struct Utf8Reading {
    std::u32string characters;
    bool broken = false;
};

Utf8Reading ReadUtf8(std::string_view s)
{
    Utf8Reading r;
    for (std::size_t pos = 0; pos < s.size();) {
        const horumina::platform::Utf8Character c = horumina::platform::DecodeUtf8(s, pos);
        r.characters += c.character;
        r.broken = r.broken || !c.valid;
        pos += c.length;
    }
    return r;
}

std::optional<std::string> DecodeCp932(std::string_view bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "iconv has no CP932\n");
        std::abort();
    }
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::vector<bool> LearnHeldCharacters()
{
    std::vector<bool> held(0x110000, false);
    auto learn = [&](std::string_view bytes) {
        if (const std::optional<std::string> text = DecodeCp932(bytes)) {
            const Utf8Reading r = ReadUtf8(*text);
            if (!r.broken && r.characters.size() == 1)
                held[r.characters[0]] = true;
        }
    };
    for (int b = 0; b < 0x100; ++b) {
        const char one = static_cast<char>(b);
        learn(std::string_view(&one, 1));
        for (int t = 0x40; t < 0x100; ++t) {
            const char two[] = {static_cast<char>(b), static_cast<char>(t)};
            learn(std::string_view(two, 2));
        }
    }
    return held;
}

const std::vector<bool>& Held()
{
    static const std::vector<bool> held = LearnHeldCharacters();
    return held;
}

bool IsValidUtf8(std::string_view s)
{
    return !ReadUtf8(s).broken;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Held();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const horumina::platform::Cp932Result result = horumina::platform::EncodeCp932(input);
    const Utf8Reading reading = ReadUtf8(input);

    // The first character that the code page cannot hold, if any; a broken
    // sequence counts as U+FFFD, which the code page does not hold either.
    std::optional<char32_t> firstUnheld;
    for (char32_t c : reading.characters) {
        if (!Held()[c]) {
            firstUnheld = c;
            break;
        }
    }

    if (result.ok) {
        FUZZ_CHECK(!reading.broken, "bytes that are no UTF-8 were converted");
        FUZZ_CHECK(!firstUnheld, "a character that the code page cannot hold was converted");
        const std::optional<std::string> back = DecodeCp932(result.bytes);
        FUZZ_CHECK(back.has_value(), "the result is no valid code page 932");
        FUZZ_CHECK(*back == input, "the result does not decode back to the input");
    } else {
        FUZZ_CHECK(firstUnheld.has_value(), "refused although every character can be held");
        FUZZ_CHECK(result.badCharacter == *firstUnheld,
                   "the refusal does not name the first character that cannot be held");
    }

    try {
        const std::string bytes = horumina::ScriptFileBytes(input);
        FUZZ_CHECK(result.ok && bytes == result.bytes, "ScriptFileBytes disagrees with the conversion");
    } catch (const horumina::EEncodingError& error) {
        FUZZ_CHECK(!result.ok && error.character() == result.badCharacter,
                   "ScriptFileBytes refuses another character than the conversion");
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(error.character()));
        const std::string_view message = error.what();
        FUZZ_CHECK(message.find(code) != std::string_view::npos,
                   "the message does not name the character's code");
        FUZZ_CHECK(IsValidUtf8(message), "the message is no valid UTF-8");
    }
    return 0;
}
