#include "script/ScriptComposer.h"

namespace horumina {

void AddBackupEntry(std::string& scriptText, std::string& summaryText, std::string_view sourcePath,
                    std::string_view destinationPath, const TCopyOptions& options)
{
    // Each entry is built whole and appended once, so that a failure (out of
    // memory) never leaves half an XCOPY line in the script.
    std::string entry;
    entry.reserve(sourcePath.size() + destinationPath.size() + 64);
    entry.append("XCOPY \"").append(sourcePath).append("\" \"").append(destinationPath).append("\"");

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

    scriptText.reserve(scriptText.size() + entry.size());
    summaryText.reserve(summaryText.size() + summary.size());
    scriptText.append(entry);
    summaryText.append(summary);
}

void ClearBackupEntries(std::string& scriptText, std::string& summaryText)
{
    scriptText.clear();
    summaryText.clear();
}

}  // namespace horumina
