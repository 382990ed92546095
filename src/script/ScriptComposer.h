#pragma once
// Composing the batch text, one backup entry at a time. Both texts are UTF-8
// with CR LF between lines; they become Shift-JIS only on the way to the file.
// The composer only appends: it never parses a text or looks inside a path.

#include "script/CopyOptions.h"

#include <string>
#include <string_view>

namespace horumina {

inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kPauseLine = "PAUSE";
inline constexpr std::string_view kPauseNote = "ここでいったん途中経過の表示";
inline constexpr std::string_view kSummaryArrow = "  --->  ";

// Appends one XCOPY entry (and a PAUSE line when the pause option is ticked)
// to the script text, and the readable line (and pause note) to the summary.
void AddBackupEntry(std::string& scriptText, std::string& summaryText, std::string_view sourcePath,
                    std::string_view destinationPath, const TCopyOptions& options);

void ClearBackupEntries(std::string& scriptText, std::string& summaryText);

}  // namespace horumina
