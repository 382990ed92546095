#include "PathCharacters.h"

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

}  // namespace horumina
