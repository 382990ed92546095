#pragma once
// How the composer writes one backup entry, read backwards: the one place
// that knows what an XCOPY line of ours looks like and how its paths read in
// the summary. A saved batch file is read back through here, so whatever the
// composer learns to write (a "%" of a name written "%%", a "%NAME%" kept as a
// reference) is mirrored here and nowhere else.

#include "script/CopyOptions.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace horumina {

// The lines of an entry as the composer writes them, each ended by kCrLf.
inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kPauseLine = "PAUSE";
inline constexpr std::string_view kPauseNote = "ここでいったん途中経過の表示";
inline constexpr std::string_view kSummaryArrow = "  --->  ";
// An XCOPY line: kXcopyOpening, the source, kBetweenPaths, the destination,
// kXcopyClosing, then the switches of the ticked options.
inline constexpr std::string_view kXcopyOpening = "XCOPY \"";
inline constexpr std::string_view kBetweenPaths = "\" \"";
inline constexpr std::string_view kXcopyClosing = "\"";

// The longest line that cmd reads whole from a batch file, in characters as
// it decodes them; the rest of a longer one runs as a command of its own.
inline constexpr std::size_t kCmdLineLimit = 8191;

// An XCOPY line as the composer writes it. The paths are as the line holds
// them (between the double quotes).
struct ComposedLine {
    std::string_view sourcePath;
    std::string_view destinationPath;
    TCopyOptions options;  // the switches; the pause option is never set here
};

// Whether cmd reads "%name%" as that variable: "%1" and "%~" are the batch
// file's arguments, "%*" all of them, and ":" starts a substring or a
// replacement.
bool ReadAsVariable(std::string_view name);

// The line (without its CR LF) when it is exactly what the composer writes
// for some pair: "XCOPY ", each path between double quotes (holding none),
// one blank between them, then switches of the option table, each at most
// once and in the composer order. In a path every "%" is half of "%%" or
// opens a "%NAME%" that ReadAsVariable takes: a "%" that cmd would read
// otherwise (dropped, or an argument of the batch file) was never written by
// the composer. Anything else is no entry of ours.
std::optional<ComposedLine> ReadComposedLine(std::string_view line);

// Whether the line is the composer's pause line.
bool IsPauseLine(std::string_view line);

// A path of a line that ReadComposedLine took, as the user typed it and as
// the summary shows it. Read from the left as cmd reads it: "%%" (cmd's
// literal "%") shows as "%", and a "%NAME%" reference stays whole, so that
// "%A%%B%" is two references and no "%" of them is lost.
std::string SummaryPath(std::string_view pathInLine);

// A path of a line that ReadComposedLine took, as cmd hands it to XCOPY:
// "%%" is "%", and a "%NAME%" is the variable's value, or nothing where the
// variable is not set (as cmd reads a batch file).
std::string PathAsRun(std::string_view pathInLine,
                      const std::function<std::optional<std::string>(std::string_view name)>& variable);

// The summary line (without CR LF) that the composer writes beside the entry.
std::string SummaryLineOf(const ComposedLine& line);

}  // namespace horumina
