#include "platform/WriteAccess.h"

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "platform/Tree.h"

#include <string_view>
#include <utility>

namespace horumina::platform {

namespace {

// Every entry below `folder`, a folder before what it holds. Links are listed, not followed: a link to a
// folder elsewhere is checked as a link. A folder that cannot be listed is
// still listed itself (its own check tells), what it holds is not: the
// loader, running as the user, cannot look into it either.
void addBelow(const std::string& folder, std::vector<std::string>& paths)
{
    std::vector<FolderEntry> entries;
    if (!ListFolderEntries(folder, entries))
        return;
    for (const FolderEntry& entry : entries) {
        const std::string path = ChildPath(folder, entry.name);
        paths.push_back(path);
        if (entry.facts.folder && !entry.facts.link)
            addBelow(path, paths);
    }
}

}  // namespace

std::vector<std::string> ProgramFilesToCheck()
{
    const std::string program = ProgramPath();
    // Unknown: the empty path, which no check passes, rather than nothing to check.
    if (program.empty())
        return {program};
    const std::string folder = SplitFolderAndName(program).folder;
    std::vector<std::string> paths{program, folder};
    for (std::string& path : FilesBelow(folder)) {
        if (path != program)
            paths.push_back(std::move(path));
    }
    return paths;
}

std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> paths;
    addBelow(folder, paths);
    return paths;
}

WriteAccessFinding FirstWriteAccessRefusal(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        WriteAccessFinding finding = CheckWriteAccess(path);
        if (finding.kind != WriteAccess::Safe)
            return finding;
    }
    return {};
}

std::string WriteRightWords(unsigned rights)
{
    static constexpr std::pair<unsigned, std::string_view> kWords[] = {
        {kOwner, "owner"},
        {kWriteData, "write data"},
        {kAppend, "append"},
        {kChangePermissions, "change permissions"},
        {kTakeOwnership, "take ownership"},
        {kDelete, "delete"},
        {kDeleteChildren, "delete children"},
    };
    std::string words;
    for (const auto& [bit, word] : kWords) {
        if (!(rights & bit))
            continue;
        if (!words.empty())
            words += ", ";
        words += word;
    }
    return words;
}

}  // namespace horumina::platform
