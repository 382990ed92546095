#pragma once
// Opening a saved batch file again: the file's bytes become the script text
// unchanged (so that saving it again writes the same bytes), the summary is
// rebuilt from it, and the file's folder and name become the place to save.

#include "errors/Errors.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace horumina {

// No plan of ours comes near it; anything larger is some other file.
inline constexpr std::size_t kMaxScriptFileBytes = std::size_t{1} << 20;

// The script text of a batch file's bytes, or why they are refused and on
// which line (from 1). Accepted bytes are exactly what ScriptFileBytes makes
// of the text again.
struct ScriptTextReading {
    std::string scriptText;
    std::optional<EScriptOpenError::Reason> refusal;
    std::size_t line = 0;
};
ScriptTextReading ReadScriptText(std::string_view bytes);

// Whether a file's name ends in ".bat", in any case.
bool IsBatchFileName(std::string_view name);

struct OpenedScript {
    std::string scriptText;    // the file's text, unchanged
    std::string summaryText;   // SummaryOfScript of it
    std::string scriptFolder;  // where the file lies
    std::string scriptName;    // its name without ".bat"
    // ".bat" as the name spells it: saving back must reach this file, and
    // on Linux "PLAN.bat" is another file than "PLAN.BAT".
    std::string scriptExtension;
};

// Reads the batch file at `path` (the system's form). Raises EScriptOpenError
// naming the path as given.
OpenedScript OpenScriptFile(const std::string& path);

// Whether a script text (UTF-8) or a batch file's bytes (Shift-JIS) hold a
// line with anything on it but blanks (space, tab). Both codes write those
// and the line breaks as single bytes that no other character contains.
bool HoldsPlanLines(std::string_view textOrBytes);

// What the file at a script path holds, for a window whose script holds no
// line (after a restart, or クリア): whether 作成 would erase a plan, and
// whether 予約 has one to offer.
enum class SavedPlan {
    None,     // no file, a folder, or a file of blank lines: nothing to lose
    Lines,    // a file with a line that is not blank, ours or not
    Unknown,  // a file that cannot be read (refused, too large, no regular file)
};
// Raises EAmbiguousPathError where the path names two files, as 作成 and 予約
// refuse it: which one holds the plan cannot be told.
SavedPlan SavedPlanAt(const std::string& path);

}  // namespace horumina
