// UTF-8 to code page 932 and back on POSIX, through iconv.

#include "platform/Text.h"
#include "platform/Utf8.h"

#include <iconv.h>

#include <string>
#include <utility>

namespace horumina::platform {

namespace {

// Converts `in` with iconv. On failure `stop` is the offset in `in` where the
// conversion stopped, and `out` holds what the part before it gave; `stop` is
// npos when the system has no such converter.
bool convertAll(const char* to, const char* from, std::string_view in, std::size_t outPerInByte,
                std::string& out, std::size_t& stop)
{
    stop = std::string_view::npos;
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.assign(in.size() * outPerInByte + 16, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    stop = static_cast<std::size_t>(inPtr - in.data());
    out.resize(out.size() - outLeft);
    return rc != static_cast<std::size_t>(-1);
}

// Whether a character's code page 932 bytes decode back to the character.
bool survivesCp932(std::string_view character)
{
    std::string bytes, back;
    std::size_t stop = 0;
    return convertAll("CP932", "UTF-8", character, 2, bytes, stop) &&
           convertAll("UTF-8", "CP932", bytes, 3, back, stop) && back == character;
}

}  // namespace

Cp932Result EncodeCp932(std::string_view utf8)
{
    Cp932Result result;
    std::string bytes, back;
    std::size_t stop = 0, ignored = 0;
    // Every UTF-8 character takes at least one byte and gives at most two.
    const bool whole = convertAll("CP932", "UTF-8", utf8, 2, bytes, stop);
    if (stop == std::string_view::npos) {
        result.badCharacter = 0xFFFD;  // no converter: the text names no culprit
        return result;
    }
    const std::string_view converted = utf8.substr(0, whole ? utf8.size() : stop);

    // glibc also gives a few look-alikes the bytes of another character (the
    // yen sign those of "\", U+301C those of U+FF5E), which Windows refuses:
    // a yen sign in a folder name must not turn into a path separator. So a
    // character whose bytes do not decode back to it is refused as well.
    // One code page 932 byte gives at most three UTF-8 bytes.
    if (!convertAll("UTF-8", "CP932", bytes, 3, back, ignored) || back != converted) {
        result.badCharacter = 0xFFFD;
        for (std::size_t pos = 0; pos < converted.size();) {
            const Utf8Character c = DecodeUtf8(converted, pos);
            if (!survivesCp932(converted.substr(pos, c.length))) {
                result.badCharacter = c.character;
                break;
            }
            pos += c.length;
        }
        return result;
    }
    if (!whole) {
        result.badCharacter = stop < utf8.size() ? DecodeUtf8(utf8, stop).character : 0xFFFD;
        return result;
    }
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

Cp932Decoded DecodeCp932(std::string_view bytes)
{
    Cp932Decoded result;
    std::string utf8;
    std::size_t stop = 0;
    // One code page 932 byte gives at most three UTF-8 bytes.
    if (convertAll("UTF-8", "CP932", bytes, 3, utf8, stop)) {
        result.ok = true;
        result.utf8 = std::move(utf8);
        return result;
    }
    result.badOffset = stop == std::string_view::npos ? 0 : stop;
    return result;
}

}  // namespace horumina::platform
