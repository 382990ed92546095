#include "schedule/CopyCheck.h"

#include <algorithm>
#include <cctype>

namespace horumina {

namespace {

// FAT keeps a file's last write to two seconds.
constexpr std::int64_t kTimeSlack = 2 * 10000000LL;

std::string lower(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A path inside a folder, written with the folder's separator.
std::string child(const std::string& folder, std::string_view name)
{
    const char separator = folder.starts_with('/') ? '/' : '\\';
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        return folder + std::string(name);
    return folder + separator + std::string(name);
}

class Checker {
public:
    Checker(const CopyCheckInput& input, platform::RunSystem& system) : in_(input), system_(system)
    {
        for (const std::string& name : in_.ownNames)
            ownNames_.push_back(lower(name));
    }

    // `shown`: the file as the log names it, from the source ("sub\a.txt").
    void File(const platform::FileFacts& source, const std::string& copyPath, const std::string& shown)
    {
        if (source.hidden && !in_.options.CheckBox13)
            return;
        const std::optional<platform::FileFacts> copy = system_.Facts(copyPath);
        if (!copy && in_.options.CheckBox4)
            return;  // /U: only files the destination already holds
        if (!copy || copy->folder) {
            miss(shown);
            return;
        }
        const std::int64_t newer = copy->modified - source.modified;
        const bool sameTime = newer >= -kTimeSlack && newer <= kTimeSlack;
        const bool sameSize = copy->size == source.size;
        // Written by this entry (or by the earlier run cut short in it) and
        // not finished: XCOPY gives a whole copy its source's time and size.
        const bool ours = in_.writtenSince && copy->modified >= *in_.writtenSince - kTimeSlack &&
                          copy->modified <= in_.writtenUntil + kTimeSlack;
        if (ours && (!sameSize || (in_.cut && !sameTime))) {
            result_.unfinished.push_back({copyPath, shown, source.modified});
            miss(shown);
            return;
        }
        if (sameTime) {
            if (!sameSize)
                miss(shown);
            return;
        }
        if (newer < 0) {
            miss(shown);  // XCOPY copies a source newer than its copy in any case
            return;
        }
        // Newer than its source: XCOPY without /D would have given it the
        // source's time, with /D it passed over it.
        if (!in_.options.CheckBox1) {
            miss(shown);
        } else if (!sameSize) {
            // Never whole, and not the run's to replace.
            if (result_.foreign++ == 0)
                result_.foreignExample = shown;
            miss(shown);
        }
    }

    void Folder(const std::string& source, const std::string& destination, const std::string& shown,
                const std::string& pattern)
    {
        std::vector<platform::FolderEntry> entries;
        if (!system_.List(source, entries)) {
            miss(shown.empty() ? source : shown);
            return;
        }
        for (const platform::FolderEntry& entry : entries) {
            if (entry.facts.link)
                continue;
            const std::string from = child(source, entry.name);
            if (own(entry.name, from))
                continue;
            const std::string to = child(destination, entry.name);
            const std::string name = shown.empty() ? entry.name : shown + "\\" + entry.name;
            if (!entry.facts.folder) {
                if (pattern.empty() || MatchesPattern(entry.name, pattern))
                    File(entry.facts, to, name);
            } else if (in_.options.CheckBox7 && (!entry.facts.hidden || in_.options.CheckBox13)) {
                Folder(from, to, name, pattern);
            }
        }
    }

    CopyCheck Result() const { return result_; }

private:
    // Whether an entry of a source is one of the run's own: its name first,
    // and only for a name of theirs its id.
    bool own(const std::string& name, const std::string& path)
    {
        if (std::find(ownNames_.begin(), ownNames_.end(), lower(name)) == ownNames_.end())
            return false;
        const std::optional<platform::FileId> id = system_.Id(path);
        return id && std::find(in_.ownIds.begin(), in_.ownIds.end(), *id) != in_.ownIds.end();
    }

    void miss(const std::string& shown)
    {
        result_.outcome = CopyCheck::Outcome::FilesLeft;
        if (result_.left++ == 0)
            result_.example = shown;
    }

    const CopyCheckInput& in_;
    platform::RunSystem& system_;
    std::vector<std::string> ownNames_;
    CopyCheck result_;
};

}  // namespace

CopyCheck CheckCopy(const CopyCheckInput& input, platform::RunSystem& system)
{
    if (input.options.CheckBox10 || !input.source.followed || !input.destination.followed)
        return {CopyCheck::Outcome::NotJudged, 0, {}, {}, 0, {}};
    const std::optional<platform::FileFacts> facts = system.Facts(input.source.path);
    if (!facts)
        return {CopyCheck::Outcome::SourceMissing, 0, {}, {}, 0, {}};
    Checker checker(input, system);
    if (facts->folder) {
        checker.Folder(input.source.path, input.destination.path, {}, input.source.pattern);
    } else if (input.source.pattern.empty()) {
        // A file copied into a folder keeps its name there; a destination
        // that is a file is the copy itself.
        const std::optional<platform::FileFacts> there = system.Facts(input.destination.path);
        const std::size_t cut = input.source.path.find_last_of("\\/");
        const std::string name = input.source.path.substr(cut == std::string::npos ? 0 : cut + 1);
        const std::string copy =
            there && there->folder ? child(input.destination.path, name) : input.destination.path;
        checker.File(*facts, copy, name);
    } else {
        return {CopyCheck::Outcome::SourceMissing, 0, {}, {}, 0, {}};  // a pattern's folder is a file
    }
    return checker.Result();
}

}  // namespace horumina
