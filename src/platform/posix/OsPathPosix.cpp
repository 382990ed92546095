// How a path reaches a POSIX system call (see Platform.h on "\").

#include "OsPath.h"
#include "platform/Files.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace horumina::platform {

namespace {

// A path with every "\" read as a separator.
std::string separatorsOnly(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

// Reads a path whose "\" may be separators (ホルミナ composes paths with
// them, and the user may type them) or characters of a name (a Linux folder
// name may hold one, and a path the system handed out must reach it as it
// is). Names are taken from the left, the longest existing one first: a name
// that exists as written (a folder, where more follows) is never split at its
// "\", even where splitting it would name an existing entry further on.
// Where nothing exists any more, the rest is read with separators only.
class PathReader {
public:
    explicit PathReader(std::string_view text) : text_(text) {}

    std::string read()
    {
        std::string folder = root();
        std::size_t pos = folder.size();
        for (;;) {
            while (pos < text_.size() && text_[pos] == '/')
                ++pos;
            if (pos == text_.size())
                return folder.empty() ? std::string(text_) : folder;
            bool found = false;
            for (const std::size_t stop : stops(pos)) {
                const std::string candidate = joined(folder, text_.substr(pos, stop - pos));
                const bool last = stop == text_.size();
                if (!look(candidate, !last))
                    continue;
                if (last)
                    return candidate;
                folder = candidate;
                pos = stop + 1;
                found = true;
                break;
            }
            if (!found)
                return joined(folder, separatorsOnly(text_.substr(pos)));
        }
    }

    // Another reading than `taken` whose every name exists, or "" when there
    // is none (or the search gave up).
    std::string otherExisting(const std::string& taken)
    {
        taken_ = &taken;
        return search(root(), root().size());
    }

private:
    // A leading separator of either kind starts at the root, as "\" and a
    // name start at the root of the current drive on Windows.
    std::string root() const
    {
        return !text_.empty() && (text_[0] == '/' || text_[0] == '\\') ? std::string("/") : std::string();
    }

    // Where a name that begins at `pos` may end, the longest name first: the
    // end of this "/"-separated element, then each "\" inside it from the
    // right. A name is never empty.
    std::vector<std::size_t> stops(std::size_t pos) const
    {
        const std::size_t end = std::min(text_.find('/', pos), text_.size());
        std::vector<std::size_t> out{end};
        for (std::size_t i = end - 1; i > pos; --i)
            if (text_[i] == '\\')
                out.push_back(i);
        return out;
    }

    static std::string joined(const std::string& folder, std::string_view name)
    {
        if (folder.empty())
            return std::string(name);
        return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
    }

    bool look(const std::string& path, bool folder)
    {
        ++lookups_;
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && (!folder || S_ISDIR(st.st_mode));
    }

    std::string search(const std::string& folder, std::size_t pos)
    {
        while (pos < text_.size() && text_[pos] == '/')
            ++pos;
        if (pos == text_.size())
            return folder != *taken_ ? folder : std::string();
        for (const std::size_t stop : stops(pos)) {
            if (lookups_ >= kMaxLookups)
                return {};
            const std::string candidate = joined(folder, text_.substr(pos, stop - pos));
            const bool last = stop == text_.size();
            if (!look(candidate, !last))
                continue;
            if (last) {
                if (candidate != *taken_)
                    return candidate;
                continue;
            }
            std::string found = search(candidate, stop + 1);
            if (!found.empty())
                return found;
        }
        return {};
    }

    // Enough for any path a person composes; a text built to make the
    // search explode finds no other reading.
    static constexpr int kMaxLookups = 256;
    std::string_view text_;
    const std::string* taken_ = nullptr;
    int lookups_ = 0;
};

}  // namespace

// The path as the OS gets it (see PathReader).
std::string osPath(std::string_view path)
{
    if (path.find('\\') == std::string_view::npos)
        return std::string(path);
    return PathReader(path).read();
}

std::vector<std::string> ConflictingReadings(std::string_view path)
{
    if (path.find('\\') == std::string_view::npos)
        return {};
    PathReader reader(path);
    std::string taken = reader.read();
    struct stat st {};
    if (::stat(taken.c_str(), &st) != 0)
        return {};
    std::string other = reader.otherExisting(taken);
    struct stat seen {};
    // Two names of one entry (a link) are no choice to make.
    if (other.empty() ||
        (::stat(other.c_str(), &seen) == 0 && seen.st_dev == st.st_dev && seen.st_ino == st.st_ino))
        return {};
    return {std::move(taken), std::move(other)};
}

}  // namespace horumina::platform
