// How a path reaches a POSIX system call (see Platform.h on "\").

#include "OsPath.h"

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
// is). Names are taken from the left: at each step the longest run of
// "\"-joined pieces that names an existing entry (a folder, where more
// follows) is one name; where nothing exists any more, the rest is read with
// separators only. Of the readings, the one whose existing part reaches
// furthest wins; among equals, the one with the longer literal names.
class PathReader {
public:
    explicit PathReader(std::string_view text) : text_(text) {}

    std::string read()
    {
        // A leading separator of either kind starts at the root, as "\" and
        // a name start at the root of the current drive on Windows.
        if (!text_.empty() && (text_[0] == '/' || text_[0] == '\\'))
            return best("/", 1).path;
        return best({}, 0).path;
    }

private:
    struct Reading {
        std::string path;
        std::size_t reached;  // how much of the text names existing entries
    };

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

    Reading best(const std::string& folder, std::size_t pos)
    {
        while (pos < text_.size() && text_[pos] == '/')
            ++pos;
        if (pos == text_.size())
            return {folder.empty() ? std::string(text_) : folder, pos};
        std::string rest = separatorsOnly(text_.substr(pos));
        Reading found{folder.empty() ? rest : joined(folder, rest), pos};
        // Where a name may end, the longest name first: the end of this
        // "/"-separated element, then each "\" inside it from the right. A
        // name is never empty.
        const std::size_t end = std::min(text_.find('/', pos), text_.size());
        std::vector<std::size_t> stops{end};
        for (std::size_t i = end - 1; i > pos; --i)
            if (text_[i] == '\\')
                stops.push_back(i);
        for (const std::size_t stop : stops) {
            if (lookups_ >= kMaxLookups)
                break;
            const std::string candidate = joined(folder, text_.substr(pos, stop - pos));
            const bool last = stop == text_.size();
            if (!look(candidate, !last))
                continue;
            if (last)
                return {candidate, stop};
            Reading deeper = best(candidate, stop + 1);
            if (deeper.reached == text_.size())
                return deeper;
            if (deeper.reached > found.reached)
                found = std::move(deeper);
        }
        return found;
    }

    // Enough for any path a person composes; a text built to make the
    // search explode gets the readings found so far.
    static constexpr int kMaxLookups = 256;
    std::string_view text_;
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

}  // namespace horumina::platform
