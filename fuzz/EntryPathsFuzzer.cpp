// The check of 選択決定 on any UTF-16 text the window can hold: it lets a
// path through only when nothing in it could end or break its XCOPY line or
// misdirect the reader, halves of characters included, and it names a
// character that is there; it refuses a length only where one is too long.

#include "FuzzCheck.h"
#include "errors/Errors.h"
#include "script/PathCharacters.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::u16string units(FuzzedDataProvider& data, std::size_t count)
{
    std::u16string text;
    for (std::size_t i = 0; i < count && data.remaining_bytes() > 0; ++i)
        text += static_cast<char16_t>(data.ConsumeIntegral<std::uint16_t>());
    return text;
}

bool isHigh(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Whether the text holds a unit that no accepted path may hold: a line end, a
// quote, a control character other than TAB, or half of a pair.
bool holdsBreakingUnit(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if ((u < 0x20 && u != u'\t') || (u >= 0x7F && u < 0xA0) || u == u'"' || u == 0x2028 || u == 0x2029 ||
            u == 0xFDD0 || u == 0xFDD1 || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            return true;
        if (isHigh(u) && !(i + 1 < text.size() && isLow(text[i + 1])))
            return true;
        if (isLow(u) && !(i > 0 && isHigh(text[i - 1])))
            return true;
    }
    return false;
}

bool holdsCharacter(std::u16string_view text, char32_t c)
{
    if (c < 0x10000)
        return text.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
    const char16_t pair[] = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                             static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    return text.find(std::u16string_view(pair, 2)) != std::u16string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    horumina::TCopyOptions options;
    const std::uint16_t bits = data.ConsumeIntegral<std::uint16_t>();
    std::size_t switches = 0;
    for (const horumina::CopyOption& option : horumina::kCopyOptions) {
        options.*option.state = (bits >> (&option - horumina::kCopyOptions.data())) & 1;
        switches += options.*option.state && !option.switchText.empty();
    }
    const std::u16string source = units(data, data.ConsumeIntegralInRange<std::size_t>(0, 64));
    const std::u16string destination = units(data, data.remaining_bytes() / 2);
    using Path = horumina::EPathCharacterError::Path;
    // Each unit of a path takes at most two characters of its line, each
    // switch three, and the rest of the line eleven.
    const std::size_t longestLine = 11 + 2 * (source.size() + destination.size()) + 3 * switches;
    try {
        horumina::CheckEntryPaths(source, destination, options);
        FUZZ_CHECK(!holdsBreakingUnit(source) && !holdsBreakingUnit(destination),
                   "a breaking character got through");
        FUZZ_CHECK(source.size() <= 259 && destination.size() <= 259,
                   "a path past Windows' limit got through");
    } catch (const horumina::ELineLengthError&) {
        FUZZ_CHECK(!holdsBreakingUnit(source) && !holdsBreakingUnit(destination),
                   "a length was refused before a breaking character");
        FUZZ_CHECK(longestLine > 8191, "a line that cmd reads whole was refused");
    } catch (const horumina::EPathLengthError&) {
        FUZZ_CHECK(!holdsBreakingUnit(source) && !holdsBreakingUnit(destination),
                   "a length was refused before a breaking character");
        FUZZ_CHECK(source.size() > 259 || destination.size() > 259,
                   "a path within Windows' limit was refused");
    } catch (const horumina::EPathCharacterError& e) {
        FUZZ_CHECK(horumina::PathCharacterRefusal(e.character()), "the named character is not refused");
        bool sourcePasses = true;
        try {
            horumina::RefuseBreakingCharacters(source, Path::Source);
        } catch (const horumina::EPathCharacterError&) {
            sourcePasses = false;
        }
        // The source is checked first: only a clean one lets the destination be named.
        const std::u16string& named = sourcePasses ? destination : source;
        FUZZ_CHECK(holdsBreakingUnit(named), "a clean path was refused");
        FUZZ_CHECK(holdsCharacter(named, e.character()), "the named character is not in the refused path");
    }
    return 0;
}
