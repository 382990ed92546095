#include "script/ScriptComposer.h"

#include "platform/Environment.h"
#include "platform/Files.h"
#include "script/XcopyLine.h"

namespace horumina {

const PathFacts& SystemPathFacts()
{
    static const PathFacts facts{platform::PathExists, platform::IsEnvironmentVariable};
    return facts;
}

std::string BatchPathText(std::string_view path, const PathFacts& facts)
{
    if (path.find('%') == std::string_view::npos)
        return std::string(path);
    const bool allLiteral = facts.exists(std::string(path));
    std::string text;
    text.reserve(path.size() * 2);
    for (std::size_t i = 0; i < path.size();) {
        if (path[i] != '%') {
            text += path[i++];
            continue;
        }
        if (!allLiteral) {
            const std::size_t close = path.find('%', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view name = path.substr(i + 1, close - i - 1);
                if (ReadAsVariable(name) && facts.isVariable(name)) {
                    text.append(path.substr(i, close - i + 1));
                    i = close + 1;
                    continue;
                }
            }
        }
        text += "%%";
        ++i;
    }
    return text;
}

void AddBackupEntry(std::string& scriptText, std::string& summaryText, std::string_view sourcePath,
                    std::string_view destinationPath, const TCopyOptions& options, const PathFacts& facts)
{
    const std::string source = BatchPathText(sourcePath, facts);
    const std::string destination = BatchPathText(destinationPath, facts);
    // Each entry is built whole and appended once, so that a failure (out of
    // memory) never leaves half an XCOPY line in the script.
    std::string entry;
    entry.reserve(source.size() + destination.size() + 64);
    entry.append(kXcopyOpening)
        .append(source)
        .append(kBetweenPaths)
        .append(destination)
        .append(kXcopyClosing);

    std::string summary;
    summary.reserve(sourcePath.size() + destinationPath.size() + 64);
    summary.append(sourcePath).append(kSummaryArrow).append(destinationPath);

    const CopyOption& pause = PauseOption();
    for (const CopyOption& option : kCopyOptions)
        if (&option != &pause && options.*option.state)
            entry.append(option.switchText);

    if (options.*pause.state) {
        entry.append(kCrLf).append(kPauseLine);
        summary.append(kCrLf).append(kPauseNote);
    }
    summary.append(kCrLf);
    entry.append(kCrLf);

    // A script whose last line has no line break (a file saved by Notepad)
    // gets one first: appended to that line, the XCOPY line would become part
    // of a REM or of the last switch. The summary is the user's to edit, and
    // text typed at its end stays in front of the next line.
    const std::string_view lineBreak =
        scriptText.empty() || scriptText.ends_with(kCrLf) ? std::string_view() : kCrLf;
    scriptText.reserve(scriptText.size() + lineBreak.size() + entry.size());
    summaryText.reserve(summaryText.size() + summary.size());
    scriptText.append(lineBreak).append(entry);
    summaryText.append(summary);
}

void ClearBackupEntries(std::string& scriptText, std::string& summaryText)
{
    scriptText.clear();
    summaryText.clear();
}

}  // namespace horumina
