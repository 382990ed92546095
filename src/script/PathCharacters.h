#pragma once
// What a path or a name cannot carry, and how long a path and its XCOPY line
// may be. cmd reads a batch file line by line: a line break or Ctrl-Z ends
// the entry, NUL ends the whole file, DEL is dropped, and a double quote
// closes the quoted path so that the rest of the line runs as commands. A
// bidirectional control makes the text shown differ from the text used. No
// Windows path holds any of them; everything else goes in verbatim. One table
// serves every text that becomes a path: the two paths of 選択決定, the
// script folder and name of 作成 and 確認, the new folder of フォルダ作成. A
// name that the system gives a new file or folder is held to a second one
// as well: no mark that shows as nothing.

#include "errors/Errors.h"
#include "script/CopyOptions.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace horumina {

// Windows' path limit, MAX_PATH (260), less its terminating NUL: the longest
// source or destination that XCOPY takes.
inline constexpr std::size_t kWindowsPathLimit = 259;

// Why `character` may not stand in a path or a name, or nullopt when it may.
// A value from U+D800 to U+DFFF stands for half a character (a UTF-16
// surrogate without its partner). U+FDD0 and U+FDD1 count as line breaks:
// the window's memo reads them as the frame of its paragraphs.
std::optional<EPathCharacterError::Kind> PathCharacterRefusal(char32_t character);

// Whether `character` shows as nothing in a file manager's list of names:
// a name made with it looks exactly like the name without it, so
// "backup" followed by U+200B saves a twin of backup.bat that the user
// cannot tell from it. Zero-width spaces and joiners, the soft hyphen, the
// marks of writing direction (U+200E, U+200F, U+061C), the byte order mark,
// the invisible operators, the Hangul fillers and the tag characters. Not
// the variation selectors: they change how the character before them is
// drawn (an emoji, the form of a kanji), and are typed as part of it.
bool IsInvisibleMark(char32_t character);

// Raises EPathCharacterError for the first character of `text` (the window's
// UTF-16 text) that PathCharacterRefusal refuses, and where `madeName` (a
// name that the system is about to give a new file or folder) also for the
// first invisible mark. A surrogate without its partner is taken as its own
// value.
void RefuseBreakingCharacters(std::u16string_view text, EPathCharacterError::Path which,
                              RefusedAction action = RefusedAction::AddEntry, bool madeName = false);

// The check of 選択決定, before anything is added: the characters of the
// source path, then of the destination; then the length of the XCOPY line
// (ELineLengthError); then the length of the source path, then of the
// destination (EPathLengthError).
void CheckEntryPaths(std::u16string_view sourcePath, std::u16string_view destinationPath,
                     const TCopyOptions& options);

// The check of 作成 (CreateFile) and 確認 (TrialRun), before anything is
// opened or started: that a script folder is chosen (ENoScriptFolderError),
// then the characters of the script folder, then of the name. The folder
// exists, so it may hold whatever Windows allows; the name, which 作成 gives
// a file, may hold no invisible mark either.
void CheckScriptPathParts(std::u16string_view scriptFolder, std::u16string_view scriptName,
                          RefusedAction action);

// The check of フォルダ作成, before anything is created: the characters of
// the destination folder, then of the new name, which may hold no invisible
// mark either.
void CheckNewFolderParts(std::u16string_view destinationFolder, std::u16string_view newFolderName);

}  // namespace horumina
