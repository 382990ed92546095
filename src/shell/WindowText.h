#pragma once
// Text crossing between the windows (QString, UTF-16) and the plain code
// (UTF-8 std::string). Both folder controls and both windows convert through
// here, so that nothing on the way is replaced by "?" or U+FFFD unnoticed.

#include <QString>

#include <string>

namespace horumina {

// The UTF-8 form of text from a window. Throws EBrokenCharacterError naming
// the first half character (a UTF-16 surrogate without its partner): it has
// no UTF-8 form, and Qt's own conversion would put "?" in its place.
std::string Utf8(const QString& text);

// The first half character of `text`, or 0 when it has none.
char32_t FirstUnpairedSurrogate(const QString& text);

}  // namespace horumina
