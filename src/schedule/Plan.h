#pragma once
// A batch file as 予約 and a scheduled run meet it: read once, its lines
// sorted into the window's entries and the rest, the paths that follow from
// its own worked out once. The checks, the run, its log and its notice all
// take this one value, so that what is checked is what runs.

#include "script/CopyOptions.h"

#include <cstddef>
#include <string>
#include <vector>

namespace horumina {

// One XCOPY line of the window's, as the plan holds it.
struct PlanEntry {
    std::size_t line = 0;  // of the batch file, from 1
    std::string bytes;     // the line as saved (code page 932), without its line break
    std::string text;      // the line (UTF-8)
    std::string source;    // the paths as the line holds them, between the quotes (UTF-8)
    std::string destination;
    TCopyOptions options;
    std::string summary;  // source  --->  destination, as the list shows it
};

struct Plan {
    std::string path;     // the batch file, as the task names it
    std::string name;     // its file name
    std::string folder;   // where it runs: the batch file's folder
    std::string logPath;  // "<name>.log" beside it
    std::string bytes;    // the file as it was read
    std::vector<PlanEntry> entries;
    // Every line besides the entries changes nothing when nobody watches (a
    // PAUSE, REM, ECHO, TITLE, a blank line): the plan runs one entry at a
    // time, and each entry has its own verdict.
    bool entryByEntry = false;
    // The first line (from 1) that runs something besides an entry; 0 for none.
    std::size_t firstOtherLine = 0;

    // Nothing in it copies anything: no entry and no other command.
    bool Empty() const { return entries.empty() && firstOtherLine == 0; }
};

// The plan in `bytes`, the batch file at `path`. A line that is not code
// page 932 is another command (the plan then runs as one file, as written).
Plan ReadPlan(const std::string& path, std::string bytes);

}  // namespace horumina
