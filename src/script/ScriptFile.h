#pragma once
// The batch file: its path, its bytes, the message after saving it, and the
// two command lines of the trial run.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace horumina {

inline constexpr std::string_view kScriptSavedSuffix = "に置いておきましたよ！";
inline constexpr std::string_view kExplorerPrefix = "explorer ";

inline constexpr std::string_view kScriptExtension = ".bat";

// A path or name without its ".bat" (in any case, as Windows reads names);
// one without it as it is.
std::string_view WithoutBatchExtension(std::string_view path);

// Folder, "\", name, ".bat" (or the extension given, as an opened file spells
// it): nothing merged, trimmed or checked.
std::string ComposeScriptPath(std::string_view scriptFolder, std::string_view scriptName,
                              std::string_view extension = kScriptExtension);

// The script text as the batch file holds it: Shift-JIS (code page 932).
// Raises EEncodingError naming the first character that cannot be held.
std::string ScriptFileBytes(std::string_view scriptTextUtf8);

// Replaces the file at the script path with exactly these bytes. Raises
// EFCreateError (with the path as given) or EWriteError; after either, an
// earlier file at the path is whole and no temporary file is left. A path
// that names two existing files raises EAmbiguousPathError, writing nothing.
void WriteScriptFile(const std::string& scriptPath, std::string_view bytes);

std::string ScriptSavedMessage(std::string_view scriptFolder);

// The script path alone, then "explorer " and the destination path; unquoted.
std::array<std::string, 2> TrialRunCommands(std::string_view scriptPath, std::string_view destinationPath);

}  // namespace horumina
