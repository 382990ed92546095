#include "script/BatchCommands.h"
namespace horumina {
std::vector<std::string_view> CmdLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}
bool ChangesNothing(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos || line == "PAUSE" || line == "@echo off" ||
           line.starts_with("REM ");
}
std::optional<WaitingCommand> FirstWaitingXcopy(std::string_view)
{
    return std::nullopt;
}
}  // namespace horumina
