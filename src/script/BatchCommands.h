#pragma once
// STUB until the reader lands.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>
namespace horumina {
std::vector<std::string_view> CmdLines(std::string_view text);
bool ChangesNothing(std::string_view line);
struct WaitingCommand {
    std::size_t line = 0;
    char waitSwitch = 'P';
};
std::optional<WaitingCommand> FirstWaitingXcopy(std::string_view text);
}  // namespace horumina
