#include "schedule/CopyCheck.h"

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Tree.h"

#include <cstdint>
#include <vector>

namespace horumina {

namespace {

// FAT keeps a file's last write to two seconds.
constexpr std::int64_t kTimeSlack = 2 * 10000000LL;

class Checker {
public:
    explicit Checker(const TCopyOptions& options) : options_(options) {}

    // `shown`: the file as the log names it, from the source ("sub\a.txt").
    void File(const platform::FileFacts& facts, const std::string& destination, const std::string& shown)
    {
        if (facts.hidden && !options_.CheckBox13)
            return;
        const std::optional<platform::FileFacts> copy = platform::ReadFileFacts(destination);
        if (!copy && options_.CheckBox4)
            return;  // /U: only files the destination already holds
        if (!copy || copy->folder || !current(facts, *copy))
            miss(shown);
    }

    void Folder(const std::string& source, const std::string& destination, const std::string& shown)
    {
        std::vector<platform::FolderEntry> entries;
        if (!platform::ListFolderEntries(source, entries)) {
            miss(shown.empty() ? source : shown);
            return;
        }
        for (const platform::FolderEntry& entry : entries) {
            if (entry.facts.link)
                continue;
            const std::string from = platform::ChildPath(source, entry.name);
            const std::string to = platform::ChildPath(destination, entry.name);
            const std::string name = shown.empty() ? entry.name : shown + "\\" + entry.name;
            if (!entry.facts.folder)
                File(entry.facts, to, name);
            else if (options_.CheckBox7 && (!entry.facts.hidden || options_.CheckBox13))
                Folder(from, to, name);
        }
    }

    CopyCheck Result() const { return result_; }

private:
    bool current(const platform::FileFacts& source, const platform::FileFacts& copy) const
    {
        const std::int64_t newer = copy.modified - source.modified;
        const bool sameTime = newer <= kTimeSlack && newer >= -kTimeSlack;
        if (sameTime)
            return copy.size == source.size;
        // /D leaves a copy that is newer than its source as it is.
        return options_.CheckBox1 && newer > 0;
    }

    void miss(const std::string& shown)
    {
        result_.outcome = CopyCheck::Outcome::FilesLeft;
        if (result_.left++ == 0)
            result_.example = shown;
    }

    const TCopyOptions& options_;
    CopyCheck result_;
};

}  // namespace

CopyCheck CheckCopy(const std::string& source, const std::string& destination, const TCopyOptions& options)
{
    if (options.CheckBox10)
        return {CopyCheck::Outcome::NotJudged, 0, {}};
    const std::optional<platform::FileFacts> facts = platform::ReadFileFacts(source);
    if (!facts)
        return {CopyCheck::Outcome::SourceMissing, 0, {}};
    Checker checker(options);
    if (facts->folder) {
        checker.Folder(source, destination, {});
    } else {
        // A file copied into a folder keeps its name there; a destination
        // that is a file is the copy itself.
        const std::optional<platform::FileFacts> there = platform::ReadFileFacts(destination);
        const std::string name = platform::SplitFolderAndName(source).name;
        const std::string copy =
            there && there->folder ? platform::ChildPath(destination, name) : destination;
        checker.File(*facts, copy, name);
    }
    return checker.Result();
}

}  // namespace horumina
