#pragma once
// Text crossing between the windows (QString, UTF-16) and the plain code
// (UTF-8 std::string). Both folder controls and both windows convert through
// here, so that nothing on the way is replaced by "?" or U+FFFD unnoticed.

#include <QString>

#include <string>
#include <string_view>

namespace horumina {

// The UTF-8 form of text from a window. Throws EBrokenCharacterError naming
// the first half character (a UTF-16 surrogate without its partner): it has
// no UTF-8 form, and Qt's own conversion would put "?" in its place.
std::string Utf8(const QString& text);

// Whether the system's bytes are UTF-8 text. On Linux a name may be in any
// encoding; on Windows names come through UTF-16 and always are.
bool IsText(std::string_view bytes);

// A path from the system as text for a field. Throws EUnreadableNameError
// when it is no UTF-8 text: what would stand for it names no folder.
QString PathText(std::string_view bytes);

// The system's bytes as the folder controls show them: U+FFFD in place of
// each byte that is no UTF-8. For the eye only, never a path.
QString ShownText(std::string_view bytes);

}  // namespace horumina
