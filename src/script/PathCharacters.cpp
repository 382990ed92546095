#include "script/PathCharacters.h"

namespace horumina {

std::optional<EPathCharacterError::Kind> PathCharacterRefusal(char32_t character)
{
    using Kind = EPathCharacterError::Kind;
    switch (character) {
    case U'\r':
    case U'\n':
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
    case 0xFDD0:
    case 0xFDD1: return Kind::LineBreak;
    case U'"': return Kind::DoubleQuote;
    case U'\t': return std::nullopt;  // a blank to cmd, and allowed in names
    default: break;
    }
    if (character < 0x20)
        return Kind::ControlCharacter;
    if (character >= 0xD800 && character <= 0xDFFF)
        return Kind::UnpairedSurrogate;
    return std::nullopt;
}

void RefuseBreakingCharacters(std::u16string_view path, EPathCharacterError::Path which)
{
    const auto isHigh = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto isLow = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    for (std::size_t i = 0; i < path.size(); ++i) {
        char32_t c = path[i];
        if (isHigh(path[i]) && i + 1 < path.size() && isLow(path[i + 1])) {
            c = 0x10000 + ((char32_t(path[i]) - 0xD800) << 10) + (char32_t(path[i + 1]) - 0xDC00);
            ++i;
        }
        if (const auto kind = PathCharacterRefusal(c))
            throw EPathCharacterError(which, *kind, c);
    }
}

void CheckEntryPaths(std::u16string_view sourcePath, std::u16string_view destinationPath)
{
    RefuseBreakingCharacters(sourcePath, EPathCharacterError::Path::Source);
    RefuseBreakingCharacters(destinationPath, EPathCharacterError::Path::Destination);
}

}  // namespace horumina
