// UTF-8 to code page 932 and back on Windows, with the system's own conversion.

#include "platform/Text.h"
#include "platform/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

namespace horumina::platform {

namespace {

void appendUtf16(std::wstring& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<wchar_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (c >> 10));
        out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    }
}

// Code page 932 bytes of UTF-16 text, or false when a character had to fall
// back to the default character (or the conversion failed outright).
bool toCp932(const std::wstring& wide, std::string& out)
{
    out.clear();
    if (wide.empty())
        return true;
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return false;
    out.resize(static_cast<std::size_t>(n));
    usedDefault = FALSE;
    const int written =
        WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), out.data(),
                            n, nullptr, &usedDefault);
    if (written != n || usedDefault)
        return false;
    return true;
}

}  // namespace

Cp932Result EncodeCp932(std::string_view utf8)
{
    Cp932Result result;

    // Decode by hand first: MultiByteToWideChar would quietly turn broken
    // bytes into U+FFFD, and a "?" must never stand in for a character.
    std::wstring wide;
    wide.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Character d = DecodeUtf8(utf8, pos);
        if (!d.valid) {
            result.badCharacter = 0xFFFD;
            // A character that comes before the broken bytes and that the
            // code page cannot hold is the first fault; look for it below.
            break;
        }
        appendUtf16(wide, d.character);
        pos += d.length;
    }

    std::string bytes;
    if (result.badCharacter == 0 && toCp932(wide, bytes)) {
        result.ok = true;
        result.bytes = std::move(bytes);
        return result;
    }

    // Something failed: name the first character that cannot go through on
    // its own (or the broken bytes, when nothing before them failed).
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Character d = DecodeUtf8(utf8, pos);
        if (!d.valid) {
            result.badCharacter = 0xFFFD;
            return result;
        }
        std::wstring one;
        appendUtf16(one, d.character);
        std::string ignored;
        if (!toCp932(one, ignored)) {
            result.badCharacter = d.character;
            return result;
        }
        pos += d.length;
    }
    if (result.badCharacter == 0)
        result.badCharacter = 0xFFFD;  // the code page refused the text as a whole
    return result;
}

namespace {

// The UTF-16 text of code page 932 bytes; false where the code page defines
// no character for them.
bool fromCp932(std::string_view bytes, std::wstring& out)
{
    out.clear();
    if (bytes.empty())
        return true;
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                      nullptr, 0);
    if (n <= 0)
        return false;
    out.resize(static_cast<std::size_t>(n));
    return MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                               out.data(), n) == n;
}

// The length of the character that starts with this byte: a lead byte takes
// the next one with it.
std::size_t cp932Length(unsigned char lead)
{
    return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
}

}  // namespace

Cp932Decoded DecodeCp932(std::string_view bytes)
{
    Cp932Decoded result;
    std::wstring wide;
    if (fromCp932(bytes, wide)) {
        result.ok = true;
        result.utf8.reserve(wide.size() * 3);
        for (std::size_t i = 0; i < wide.size(); ++i) {
            char32_t c = wide[i];
            // The code page holds no character beyond U+FFFF; a pair is taken whole all the same.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(wide[i + 1]) - 0xDC00);
                ++i;
            }
            result.utf8 += EncodeUtf8(c);
        }
        return result;
    }
    // Find the first character that does not convert on its own.
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length =
            std::min(cp932Length(static_cast<unsigned char>(bytes[pos])), bytes.size() - pos);
        std::wstring one;
        if (!fromCp932(bytes.substr(pos, length), one) ||
            length < cp932Length(static_cast<unsigned char>(bytes[pos]))) {
            result.badOffset = pos;
            return result;
        }
        pos += length;
    }
    result.badOffset = 0;  // the text failed as a whole only
    return result;
}

}  // namespace horumina::platform
