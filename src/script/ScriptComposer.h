#pragma once
// Composing the batch text, one backup entry at a time. Both texts are UTF-8
// with CR LF between lines; they become Shift-JIS only on the way to the file.
// The composer only appends to the texts. Inside a path it looks only at
// "%", which cmd reads as the start of a variable.

#include "script/CopyOptions.h"
#include "script/XcopyLine.h"

#include <functional>
#include <string>
#include <string_view>

namespace horumina {

// What the system says about a path and a name, for reading the "%" in a path.
struct PathFacts {
    std::function<bool(const std::string& path)> exists;    // names an existing file or folder
    std::function<bool(std::string_view name)> isVariable;  // a variable of the environment
};

// The answers of the system the program runs on.
const PathFacts& SystemPathFacts();

// The path as its XCOPY line carries it, so that cmd reads what the user
// typed. A "%" that is part of a name is written "%%". Where the path as
// typed names an existing file or folder, every "%" is; elsewhere a
// "%NAME%" whose NAME is a variable of the environment stays a reference
// (so one batch file can serve every user, through "%USERPROFILE%"), and
// every other "%" is part of a name. A NAME that cmd would read otherwise
// (beginning with a digit, "~" or "*", or holding ":") is no reference.
std::string BatchPathText(std::string_view path, const PathFacts& facts = SystemPathFacts());

// Appends one XCOPY entry (and a PAUSE line when the pause option is ticked)
// to the script text, with each path as BatchPathText writes it, and the
// readable line (and pause note) to the summary, with each path as typed.
// The entry starts on a line of its own: a script text that does not end in
// CR LF gets one before it.
void AddBackupEntry(std::string& scriptText, std::string& summaryText, std::string_view sourcePath,
                    std::string_view destinationPath, const TCopyOptions& options,
                    const PathFacts& facts = SystemPathFacts());

void ClearBackupEntries(std::string& scriptText, std::string& summaryText);

}  // namespace horumina
