/*
 * Builds a batch file's path, turns the UTF-8 script into code page 932 bytes, and writes them
 * over the file after refusing a path that names two files. It also makes the message shown after
 * saving and the trial run's two command lines.
 */
#include "script/ScriptFile.h"

#include "errors/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "script/AmbiguousPath.h"
#include "script/PathCharacters.h"

#include <algorithm>

namespace horumina {

std::string_view WithoutBatchExtension(std::string_view path)
{
    // A path shorter than ".bat" cannot end in it and comes back unchanged.
    if (path.size() < kScriptExtension.size())
        return path;
    const std::string_view end = path.substr(path.size() - kScriptExtension.size());
    // Only the path's letters are lowered, which works because kScriptExtension is all lower case:
    // "PLAN.BAT" and "plan.Bat" both lose their last four characters.
    const bool bat = std::equal(end.begin(), end.end(), kScriptExtension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
    return bat ? path.substr(0, path.size() - kScriptExtension.size()) : path;
}

std::string ComposeScriptPath(std::string_view scriptFolder, std::string_view scriptName,
                              std::string_view extension)
{
    std::string path;
    path.reserve(scriptFolder.size() + scriptName.size() + 1 + extension.size());
    path.append(scriptFolder).append("\\").append(scriptName).append(extension);
    return path;
}

std::string ScriptFileBytes(std::string_view scriptTextUtf8)
{
    platform::Cp932Result encoded = platform::EncodeCp932(scriptTextUtf8);
    if (!encoded.ok) {
        // What the table of refused characters holds, an invisible mark and
        // a broken byte would not show as themselves: named by code only.
        const char32_t c = encoded.badCharacter;
        // The flag is false for a refused path character, an invisible mark or U+FFFD, which marks
        // a broken byte, so the message names those by code alone.
        throw EEncodingError(c, !PathCharacterRefusal(c) && !IsInvisibleMark(c) && c != 0xFFFD);
    }
    return std::move(encoded.bytes);
}

void WriteScriptFile(const std::string& scriptPath, std::string_view bytes)
{
    // Checked before any write, so an ambiguous path leaves the disk as it was.
    RefuseAmbiguousPath(scriptPath);
    switch (platform::ReplaceFileAtomically(scriptPath, bytes)) {
    case platform::WriteResult::Ok: return;
    case platform::WriteResult::CannotCreate: throw EFCreateError(scriptPath);
    case platform::WriteResult::WriteFailed: throw EWriteError();
    }
}

std::string ScriptSavedMessage(std::string_view scriptFolder)
{
    return std::string(scriptFolder).append(kScriptSavedSuffix);
}

std::array<std::string, 2> TrialRunCommands(std::string_view scriptPath, std::string_view destinationPath)
{
    return {std::string(scriptPath), std::string(kExplorerPrefix).append(destinationPath)};
}

}  // namespace horumina
