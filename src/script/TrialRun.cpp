/*
 * Turns the trial run's command lines into launches and decides when the destination folder is
 * opened. InterpretCommandLine reads a line as either a file-manager launch or a system-opener
 * launch, and SystemCommandLines sends each line through StartCommandLine. TrialRunFolder works
 * out the nearest existing parent once, when it is made. CommandLineAfter then picks a line from
 * how long the caller has waited, and OpenWhenReady starts that line only once. StartTrialRun
 * starts the script and then asks the folder's step once, holding back an ambiguous-path refusal
 * until after that.
 */
#include "script/TrialRun.h"

#include "errors/Errors.h"
#include "platform/Folders.h"
#include "platform/Launch.h"
#include "script/AmbiguousPath.h"
#include "script/ScriptFile.h"

#include <optional>

namespace horumina {

platform::Launch InterpretCommandLine(std::string_view commandLine)
{
    using Kind = platform::Launch::Kind;
    // Only the prefix is cut off: the prefix followed by "C:\A B" opens "C:\A B" whole in the file
    // manager.
    if (commandLine.starts_with(kExplorerPrefix))
        return {Kind::OpenInFileManager, std::string(commandLine.substr(kExplorerPrefix.size()))};
    return {Kind::OpenWithSystem, std::string(commandLine)};
}

void StartCommandLine(const std::string& commandLine)
{
    platform::StartLaunch(InterpretCommandLine(commandLine));
}

TCommandLines& SystemCommandLines()
{
    struct System : TCommandLines {
        void Start(const std::string& commandLine) override { StartCommandLine(commandLine); }
    };
    // A function-local static: it is made on the first call, and every later caller shares that
    // one instance.
    static System system;
    return system;
}

namespace {

bool exists(const std::string& folder)
{
    // A folder counts as existing when ResolveFolder answers a nonempty path for it.
    return !platform::ResolveFolder(folder, {}).empty();
}

// The longest leading part of `path`, cut at a separator, that names an
// existing folder; a drive root keeps its separator ("C:\", "/").
std::string nearestExistingParent(const std::string& path)
{
    // Walks the separators from the right, so the longest parent is tried first; for "C:\A\B",
    // "C:\A" is tried, then "C:\". Stopping at cut > 0 leaves a leading separator to the check
    // below.
    for (std::size_t cut = path.find_last_of("\\/"); cut != std::string::npos && cut > 0;
         cut = path.find_last_of("\\/", cut - 1)) {
        std::string parent = path.substr(0, cut);
        // Gives "C:" back its separator, so the drive's root is asked for and not "C:" alone.
        if (parent.back() == ':')
            parent += path[cut];
        if (exists(parent))
            return parent;
    }
    // A path such as "/x" has only one separator, at the start, so its root "/" is checked here.
    if (!path.empty() && (path[0] == '\\' || path[0] == '/') && exists(path.substr(0, 1)))
        return path.substr(0, 1);
    return {};
}

}  // namespace

TrialRunFolder::TrialRunFolder(std::string destinationPath, TCommandLines& lines)
    : destination_(std::move(destinationPath)),
      nearestParent_(nearestExistingParent(destination_)),
      lines_(&lines)
{
}

std::optional<std::string> TrialRunFolder::CommandLineAfter(std::chrono::milliseconds waited) const
{
    const std::string asTyped = TrialRunCommands({}, destination_)[1];
    // With no parent to fall back on, or once the folder is there, the line as typed is used
    // straight away.
    if (nearestParent_.empty() || exists(destination_))
        return asTyped;
    // From kPatience (10000 ms) on, the parent is opened instead; for "C:\A\New", that is the
    // prefix followed by "C:\A".
    if (waited >= kPatience)
        return std::string(kExplorerPrefix) + nearestParent_;
    return std::nullopt;
}

bool TrialRunFolder::OpenWhenReady(std::chrono::milliseconds waited)
{
    // Once a line has been started it is never started again, so polling opens one window at most.
    if (opened_)
        return true;
    if (const std::optional<std::string> commandLine = CommandLineAfter(waited)) {
        lines_->Start(*commandLine);
        opened_ = true;
    }
    return opened_;
}

void StartTrialRun(std::string_view scriptPath, TrialRunFolder& destination, TCommandLines& lines)
{
    // A script path that names two files starts neither; the destination
    // folder is opened all the same, and then the user is told why.
    std::optional<EAmbiguousPathError> refused;
    try {
        RefuseAmbiguousPath(std::string(scriptPath));
        lines.Start(std::string(scriptPath));
    } catch (const EAmbiguousPathError& e) {
        refused = e;
    }
    // At 0 ms only an existing destination, or one with no parent, opens now; otherwise the caller
    // goes on asking.
    destination.OpenWhenReady(std::chrono::milliseconds(0));
    if (refused)
        throw *refused;
}

}  // namespace horumina
