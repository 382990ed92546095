#pragma once
// The one UTF-8 codec of ホルミナ's plain code. Strict: no overlong forms, no
// surrogates, nothing beyond U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace horumina::platform {

// One character read from UTF-8 text.
struct Utf8Character {
    char32_t character;  // U+FFFD where the bytes are no UTF-8
    std::size_t length;  // bytes taken; a broken sequence takes its first byte only
    bool valid;
};

// Decodes the character that begins at `pos` (< text.size()). A broken
// sequence (cut short, a stray byte, an overlong form, a surrogate, beyond
// U+10FFFF) gives U+FFFD, so that a refusal never names a character that is
// not in the text.
Utf8Character DecodeUtf8(std::string_view text, std::size_t pos);

// The UTF-8 bytes of a code point, taken as it is (no check).
std::string EncodeUtf8(char32_t character);

// UTF-16 text as UTF-8; half a character (a surrogate without its partner)
// becomes U+FFFD. Callers that must not lose one refuse it first.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace horumina::platform
