#include "script/TrialRun.h"

#include "errors/Errors.h"
#include "platform/Platform.h"
#include "script/AmbiguousPath.h"
#include "script/ScriptFile.h"

#include <optional>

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
    // A script path that names two files starts neither; the destination
    // folder is opened all the same, and then the user is told why.
    const std::array<std::string, 2> commandLines = TrialRunCommands(scriptPath, destinationPath);
    std::optional<EAmbiguousPathError> refused;
    try {
        RefuseAmbiguousPath(std::string(scriptPath));
        StartCommandLine(commandLines[0]);
    } catch (const EAmbiguousPathError& e) {
        refused = e;
    }
    StartCommandLine(commandLines[1]);
    if (refused)
        throw *refused;
}

void SetCommandLineHookForTesting(std::function<void(const std::string&)> hook)
{
    commandLineHook() = std::move(hook);
}

}  // namespace horumina
