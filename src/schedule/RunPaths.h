#pragma once
// A path of an entry's line as XCOPY meets it in a scheduled run: cmd puts
// the values of variables in, and XCOPY takes a path that names no drive, or
// a drive without its folder, from where cmd stands. The copy check looks
// where XCOPY looked, or, where it cannot tell, says so rather than guess.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace horumina {

struct RunPath {
    // The file or folder, in full. For a pattern, the folder it is matched in.
    std::string path;
    // The last name where it holds "*" or "?" ("*.txt"); "" otherwise.
    std::string pattern;
    // False where the check cannot tell where XCOPY looks: a wildcard in a
    // folder's name or in a destination, a path taken from where cmd stands
    // while its folder is a network path (cmd then stands in the Windows
    // folder instead).
    bool followed = true;
};

// `pathInLine` as the line holds it, run by cmd standing in `folder` (the
// batch file's folder, in full: "C:\plans", "\\server\share\plans", or on
// POSIX "/home/u/plans"). `variable` gives the value of an environment
// variable as cmd has it (also "=D:", the folder cmd last stood in on drive
// D). A wildcard is taken only where `pattern` allows it (a source).
RunPath ResolveRunPath(std::string_view pathInLine, const std::string& folder,
                       const std::function<std::optional<std::string>(std::string_view name)>& variable,
                       bool pattern);

// Whether `name` matches `pattern` as far as XCOPY surely matches it: "*" any
// run of characters, "?" exactly one, other characters without regard to
// ASCII case. Windows also matches a pattern against the short name and lets
// "?" stand for nothing at the end; what this leaves out, XCOPY may still
// copy, so a file this demands is one XCOPY copies.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace horumina
