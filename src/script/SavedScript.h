#pragma once
// A plan that lasts: the script text read back into summary entries, and one
// entry taken out of both texts. Still nothing but the two texts: which
// summary line stands for which entry is worked out from them every time.
// Lines are separated by CR LF; the last line may lack it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horumina {

// One backup entry of a script text: an XCOPY line of the composer's form
// and, when the next line is the pause line, that line too.
struct ScriptEntry {
    std::size_t line = 0;     // the XCOPY line's index among the script's lines
    bool pause = false;       // the pause line follows
    std::string summaryLine;  // what the summary shows for it (no CR LF)
};

// The entries of a script text, in order.
std::vector<ScriptEntry> ScriptEntries(std::string_view scriptText);

// The summary text for a script text read from a file: for each entry the
// summary entry that the composer would have written (its line, the pause
// note with a pause); every other line as it stands. Each line ends in CR LF.
std::string SummaryOfScript(std::string_view scriptText);

// The entry that summary line `summaryLine` (0-based) stands for: the entry's
// summary line or its pause note. Summary lines and entries are paired in
// order; a line that the user typed, or a line of the script that is no
// entry, stands for none, and a pairing skips entries whose summary lines the
// user deleted. Where the summary holds a line's text more often than the
// script reads it (a copy the user typed or pasted), none of those lines
// stands for an entry: which one is the copy cannot be told.
std::optional<std::size_t> EntryAtSummaryLine(std::string_view scriptText, std::string_view summaryText,
                                              std::size_t summaryLine);

// Takes entry `entry` (an index into ScriptEntries) out of both texts: its
// XCOPY and pause lines from the script text, and the summary lines paired
// with it from the summary text. Every other byte of both stays. An index
// past the last entry changes nothing.
void RemoveBackupEntry(std::string& scriptText, std::string& summaryText, std::size_t entry);

}  // namespace horumina
