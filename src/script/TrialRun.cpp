#include "script/TrialRun.h"

#include "platform/Platform.h"
#include "script/ScriptFile.h"

namespace horumina {

namespace {
std::function<void(const std::string&)>& commandLineHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

platform::Launch InterpretCommandLine(std::string_view commandLine)
{
    using Kind = platform::Launch::Kind;
    if (commandLine.starts_with(kExplorerPrefix))
        return {Kind::OpenInFileManager, std::string(commandLine.substr(kExplorerPrefix.size()))};
    return {Kind::OpenWithSystem, std::string(commandLine)};
}

void StartCommandLine(const std::string& commandLine)
{
    if (commandLineHook()) {
        commandLineHook()(commandLine);
        return;
    }
    platform::StartLaunch(InterpretCommandLine(commandLine));
}

void StartTrialRun(std::string_view scriptPath, std::string_view destinationPath)
{
    for (const std::string& commandLine : TrialRunCommands(scriptPath, destinationPath))
        StartCommandLine(commandLine);
}

void SetCommandLineHookForTesting(std::function<void(const std::string&)> hook)
{
    commandLineHook() = std::move(hook);
}

}  // namespace horumina
