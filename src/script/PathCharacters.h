#pragma once
// The characters that a source or destination path cannot carry into its
// XCOPY line. cmd reads a batch file line by line: a line break or Ctrl-Z
// ends the entry, NUL ends the whole file, and a double quote closes the
// quoted path so that the rest of the line runs as commands. No Windows path
// holds any of them; everything else goes in verbatim.

#include "Errors.h"

#include <optional>

namespace horumina {

// Why `character` may not stand in a path of a backup entry, or nullopt when
// it may. A value from U+D800 to U+DFFF stands for half a character (a UTF-16
// surrogate without its partner). U+FDD0 and U+FDD1 count as line breaks: the
// window's memo reads them as the frame of its paragraphs.
std::optional<EPathCharacterError::Kind> PathCharacterRefusal(char32_t character);

}  // namespace horumina
