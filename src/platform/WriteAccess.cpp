#include "platform/WriteAccess.h"

#include "platform/Program.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace horumina::platform {

namespace fs = std::filesystem;

namespace {

// UTF-8 both ways, also on Windows, where a plain std::string would be read
// in the ANSI code page.
fs::path pathOf(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string textOf(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Every entry below `folder`, a folder before what it holds. Links are
// listed, not followed: a link to a folder elsewhere is checked as a link.
// A folder that cannot be listed is still listed itself (its own check
// tells), what it holds is not: the loader, running as the user, cannot
// look into it either.
void addBelow(const fs::path& folder, std::vector<std::string>& paths)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        paths.push_back(textOf(it->path()));
        std::error_code kindError;
        if (it->is_directory(kindError) && !it->is_symlink(kindError))
            addBelow(it->path(), paths);
    }
}

}  // namespace

std::vector<std::string> ProgramFilesToCheck()
{
    const std::string program = ProgramPath();
    // Unknown: the empty path, which no check passes, rather than nothing to check.
    if (program.empty())
        return {program};
    const fs::path folder = pathOf(program).parent_path();
    std::vector<std::string> paths{program, textOf(folder)};
    std::vector<std::string> below;
    addBelow(folder, below);
    for (std::string& path : below) {
        if (path != program)
            paths.push_back(std::move(path));
    }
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
