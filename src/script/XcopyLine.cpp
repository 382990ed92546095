/*
 * Parses and renders the XCOPY lines the composer writes. percentPiece measures each "%" token as
 * cmd would read it. readsAsWritten, SummaryPath and PathAsRun all walk a path from the left with
 * it, so they agree on where each "%%" and "%NAME%" begins and ends. ReadComposedLine matches the
 * fixed quoting, then the option switches in table order. It accepts only paths in which
 * percentPiece takes every "%". SummaryLineOf joins the two summary paths with the arrow.
 */
#include "script/XcopyLine.h"

namespace horumina {

namespace {

// The length of the piece of a path at `at`, a "%": 2 for "%%", the whole
// reference for "%NAME%"; 0 where cmd would read that "%" otherwise.
std::size_t percentPiece(std::string_view path, std::size_t at)
{
    // "%%" is taken before any reference is looked for, so "%%PATH%" begins with a literal "%" and
    // is not a reference.
    if (at + 1 < path.size() && path[at + 1] == '%')
        return 2;
    const std::size_t close = path.find('%', at + 1);
    // The name runs up to the next "%": for "%PATH%" at 0, close is 5 and the name is "PATH".
    // "%1%" gives the name "1", which is refused, so 0.
    if (close == std::string_view::npos || !ReadAsVariable(path.substr(at + 1, close - at - 1)))
        return 0;
    // Counts both percent signs: 5 - 0 + 1 = 6 for "%PATH%".
    return close - at + 1;
}

bool readsAsWritten(std::string_view path)
{
    for (std::size_t i = 0; i < path.size();) {
        if (path[i] != '%') {
            ++i;
            continue;
        }
        const std::size_t piece = percentPiece(path, i);
        if (piece == 0)
            return false;
        i += piece;
    }
    return true;
}

}  // namespace

bool ReadAsVariable(std::string_view name)
{
    // Refuses an empty name (from "%%"), an argument digit, "~", "*", and any ":" that would start
    // a substring or a replacement.
    return !name.empty() && !(name[0] >= '0' && name[0] <= '9') && name[0] != '~' && name[0] != '*' &&
           name.find(':') == std::string_view::npos;
}

std::optional<ComposedLine> ReadComposedLine(std::string_view line)
{
    // substr clamps its count, so a line shorter than the opening just fails the comparison.
    if (line.substr(0, kXcopyOpening.size()) != kXcopyOpening)
        return std::nullopt;
    line.remove_prefix(kXcopyOpening.size());
    // Neither path holds a double quote, so the quotes fall where they must.
    const std::size_t sourceEnd = line.find('"');
    // The source must end in exactly the quote, blank, quote that separate the two paths.
    if (sourceEnd == std::string_view::npos || line.substr(sourceEnd, kBetweenPaths.size()) != kBetweenPaths)
        return std::nullopt;
    ComposedLine read;
    read.sourcePath = line.substr(0, sourceEnd);
    line.remove_prefix(sourceEnd + kBetweenPaths.size());
    // The first quote after the source closes the destination, because paths hold no quote.
    const std::size_t destinationEnd = line.find(kXcopyClosing);
    if (destinationEnd == std::string_view::npos)
        return std::nullopt;
    read.destinationPath = line.substr(0, destinationEnd);
    line.remove_prefix(destinationEnd + kXcopyClosing.size());

    const CopyOption& pause = PauseOption();
    // One pass in table order lets each switch match at most once, and only in order; a repeated
    // or misplaced switch is left in the line.
    for (const CopyOption& option : kCopyOptions) {
        if (&option == &pause || line.substr(0, option.switchText.size()) != option.switchText)
            continue;
        // A pointer to member, so the table says which flag of TCopyOptions its switch sets.
        read.options.*option.state = true;
        line.remove_prefix(option.switchText.size());
    }
    if (!line.empty())
        return std::nullopt;  // a switch out of order, twice, unknown, or more text
    // Checked last, on the already split paths, so a "%" that cmd would read otherwise refuses the
    // whole line.
    if (!readsAsWritten(read.sourcePath) || !readsAsWritten(read.destinationPath))
        return std::nullopt;
    return read;
}

bool IsPauseLine(std::string_view line)
{
    return line == kPauseLine;
}

std::string SummaryPath(std::string_view pathInLine)
{
    std::string shown;
    shown.reserve(pathInLine.size());
    for (std::size_t i = 0; i < pathInLine.size();) {
        const std::size_t piece = pathInLine[i] == '%' ? percentPiece(pathInLine, i) : 0;
        // For "50%%\%A%", "%%" shows as "%" and "%A%" is copied whole, which gives "50%\%A%".
        if (piece == 2) {
            shown += '%';
        } else if (piece > 2) {
            shown.append(pathInLine.substr(i, piece));
        } else {
            // Any other character, and a lone "%", is copied one at a time.
            shown += pathInLine[i++];
            continue;
        }
        i += piece;
    }
    return shown;
}

std::string PathAsRun(std::string_view pathInLine,
                      const std::function<std::optional<std::string>(std::string_view name)>& variable)
{
    std::string run;
    for (std::size_t i = 0; i < pathInLine.size();) {
        const std::size_t piece = pathInLine[i] == '%' ? percentPiece(pathInLine, i) : 0;
        if (piece == 2)
            run += '%';
        else if (piece > 2)
            run += variable(pathInLine.substr(i + 1, piece - 2)).value_or(std::string());
        else {
            run += pathInLine[i++];
            continue;
        }
        i += piece;
    }
    return run;
}

std::string SummaryLineOf(const ComposedLine& line)
{
    return SummaryPath(line.sourcePath).append(kSummaryArrow).append(SummaryPath(line.destinationPath));
}

}  // namespace horumina
