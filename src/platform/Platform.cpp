#include "Platform.h"

namespace platform {

namespace {
std::function<void(const std::string&)>& commandLineHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

namespace detail {
void StartLaunch(const Launch& launch);  // one per system
}

Launch InterpretCommandLine(std::string_view commandLine)
{
    constexpr std::string_view explorer = "explorer ";
    if (commandLine.substr(0, explorer.size()) == explorer)
        return {Launch::Kind::OpenInFileManager, std::string(commandLine.substr(explorer.size()))};
    return {Launch::Kind::OpenWithSystem, std::string(commandLine)};
}

void SetCommandLineHookForTesting(std::function<void(const std::string&)> hook)
{
    commandLineHook() = std::move(hook);
}

void StartCommandLine(const std::string& commandLine)
{
    if (commandLineHook()) {
        commandLineHook()(commandLine);
        return;
    }
    detail::StartLaunch(InterpretCommandLine(commandLine));
}

}  // namespace platform
