#include "script/XcopyLine.h"

#include "script/ScriptComposer.h"

namespace horumina {

std::optional<ComposedLine> ReadComposedLine(std::string_view line)
{
    if (line.substr(0, kXcopyOpening.size()) != kXcopyOpening)
        return std::nullopt;
    line.remove_prefix(kXcopyOpening.size());
    // Neither path holds a double quote, so the quotes fall where they must.
    const std::size_t sourceEnd = line.find('"');
    if (sourceEnd == std::string_view::npos || line.substr(sourceEnd, kBetweenPaths.size()) != kBetweenPaths)
        return std::nullopt;
    ComposedLine read;
    read.sourcePath = line.substr(0, sourceEnd);
    line.remove_prefix(sourceEnd + kBetweenPaths.size());
    const std::size_t destinationEnd = line.find(kXcopyClosing);
    if (destinationEnd == std::string_view::npos)
        return std::nullopt;
    read.destinationPath = line.substr(0, destinationEnd);
    line.remove_prefix(destinationEnd + kXcopyClosing.size());

    const CopyOption& pause = PauseOption();
    for (const CopyOption& option : kCopyOptions) {
        if (&option == &pause || line.substr(0, option.switchText.size()) != option.switchText)
            continue;
        read.options.*option.state = true;
        line.remove_prefix(option.switchText.size());
    }
    if (!line.empty())
        return std::nullopt;  // a switch out of order, twice, unknown, or more text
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
    for (std::size_t i = 0; i < pathInLine.size(); ++i) {
        shown += pathInLine[i];
        if (pathInLine[i] == '%' && i + 1 < pathInLine.size() && pathInLine[i + 1] == '%')
            ++i;
    }
    return shown;
}

std::string SummaryLineOf(const ComposedLine& line)
{
    return SummaryPath(line.sourcePath).append(kSummaryArrow).append(SummaryPath(line.destinationPath));
}

}  // namespace horumina
