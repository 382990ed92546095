#pragma once
// Text in code page 932 (Shift-JIS as Windows writes it), the batch file's encoding.

#include "platform/Client.h"

#include <string>
#include <string_view>

namespace horumina::platform {

// UTF-8 to code page 932 (Shift-JIS as Windows writes it). On failure `ok` is
// false and `badCharacter` names the first character that the code page
// cannot hold (U+FFFD for bytes that are no UTF-8).
struct Cp932Result {
    bool ok = false;
    std::string bytes;
    char32_t badCharacter = 0;
};
Cp932Result EncodeCp932(std::string_view utf8);

// Code page 932 to UTF-8, strictly: on failure `ok` is false and `badOffset`
// is where the first byte sequence starts that the code page does not define.
struct Cp932Decoded {
    bool ok = false;
    std::string utf8;
    std::size_t badOffset = 0;
};
Cp932Decoded DecodeCp932(std::string_view bytes);

}  // namespace horumina::platform
