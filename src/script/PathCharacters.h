#pragma once
// The characters that a source or destination path cannot carry into its
// XCOPY line. cmd reads a batch file line by line: a line break or Ctrl-Z
// ends the entry, NUL ends the whole file, and a double quote closes the
// quoted path so that the rest of the line runs as commands. No Windows path
// holds any of them; everything else goes in verbatim.

#include "errors/Errors.h"

#include <optional>
#include <string_view>

namespace horumina {

// Why `character` may not stand in a path of a backup entry, or nullopt when
// it may. A value from U+D800 to U+DFFF stands for half a character (a UTF-16
// surrogate without its partner). U+FDD0 and U+FDD1 count as line breaks: the
// window's memo reads them as the frame of its paragraphs.
std::optional<EPathCharacterError::Kind> PathCharacterRefusal(char32_t character);

// Raises EPathCharacterError for the first character of `path` (the window's
// UTF-16 text) that PathCharacterRefusal refuses. A surrogate without its
// partner is taken as its own value.
void RefuseBreakingCharacters(std::u16string_view path, EPathCharacterError::Path which);

// The check of 選択決定, before anything is added: the source path first,
// then the destination.
void CheckEntryPaths(std::u16string_view sourcePath, std::u16string_view destinationPath);

}  // namespace horumina
