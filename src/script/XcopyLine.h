#pragma once
// How the composer writes one backup entry, read backwards: the one place
// that knows what an XCOPY line of ours looks like and how its paths read in
// the summary. A saved batch file is read back through here, so whatever the
// composer learns to write (a "%" of a name written "%%") is mirrored here
// and nowhere else.

#include "script/CopyOptions.h"

#include <optional>
#include <string>
#include <string_view>

namespace horumina {

// An XCOPY line as the composer writes it. The paths are as the line holds
// them (between the double quotes).
struct ComposedLine {
    std::string_view sourcePath;
    std::string_view destinationPath;
    TCopyOptions options;  // the switches; the pause option is never set here
};

// The line (without its CR LF) when it is exactly what the composer writes
// for some pair: "XCOPY ", each path between double quotes (holding none),
// one blank between them, then switches of the option table, each at most
// once and in the composer order. Anything else is no entry of ours.
std::optional<ComposedLine> ReadComposedLine(std::string_view line);

// Whether the line is the composer's pause line.
bool IsPauseLine(std::string_view line);

// A path of an XCOPY line as the user typed it and as the summary shows it:
// "%%" (how cmd reads a literal "%") shows as "%"; a single "%" stays.
std::string SummaryPath(std::string_view pathInLine);

// The summary line (without CR LF) that the composer writes beside the entry.
std::string SummaryLineOf(const ComposedLine& line);

}  // namespace horumina
