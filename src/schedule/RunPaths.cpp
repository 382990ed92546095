#include "schedule/RunPaths.h"

#include "script/XcopyLine.h"

#include <cctype>

namespace horumina {

namespace {

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool hasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool hasDrive(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' && isDriveLetter(path[0]);
}

char upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// `rest` joined to `base` with the separator `base` is written with.
std::string join(std::string base, std::string_view rest)
{
    while (!rest.empty() && isSeparator(rest.front()))
        rest.remove_prefix(1);
    if (rest.empty())
        return base;
    const char separator = base.starts_with('/') ? '/' : '\\';
    if (!base.empty() && !isSeparator(base.back()))
        base += separator;
    return base + std::string(rest);
}

}  // namespace

RunPath ResolveRunPath(std::string_view pathInLine, const std::string& folder,
                       const std::function<std::optional<std::string>(std::string_view name)>& variable,
                       bool pattern)
{
    RunPath run;
    std::string path = PathAsRun(pathInLine, variable);
    // XCOPY reads "C:\data\" as "C:\data"; a root keeps its separator.
    while (path.size() > 1 && isSeparator(path.back()) && !(path.size() == 3 && hasDrive(path)))
        path.pop_back();

    const bool posixFolder = folder.starts_with('/');
    const bool networkFolder = folder.size() >= 2 && isSeparator(folder[0]) && isSeparator(folder[1]);
    if (posixFolder ? path.starts_with('/')
                    : (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) ||
                          (hasDrive(path) && path.size() >= 3 && isSeparator(path[2]))) {
        run.path = path;  // in full already
    } else if (!posixFolder && hasDrive(path)) {
        // "D:" or "D:data": from the folder cmd stands in on that drive.
        const std::string_view rest = std::string_view(path).substr(2);
        if (hasDrive(folder) && upper(folder[0]) == upper(path[0])) {
            run.path = join(folder, rest);
        } else {
            const std::string drive{upper(path[0]), ':'};
            const std::optional<std::string> current = variable("=" + drive);
            run.path = join(current && hasDrive(*current) ? *current : drive + "\\", rest);
        }
    } else if (!posixFolder && !path.empty() && isSeparator(path[0])) {
        // "\data": from the root of the drive cmd stands on.
        run.followed = hasDrive(folder);
        run.path = run.followed ? folder.substr(0, 2) + path : path;
    } else {
        run.followed = !networkFolder;
        run.path = join(folder, path);
    }

    const std::size_t cut = run.path.find_last_of("\\/");
    const std::string_view last = std::string_view(run.path).substr(cut == std::string::npos ? 0 : cut + 1);
    const std::string_view above = std::string_view(run.path).substr(0, cut == std::string::npos ? 0 : cut);
    if (hasWildcard(above)) {
        run.followed = false;
    } else if (hasWildcard(last)) {
        if (!pattern || cut == std::string::npos) {
            run.followed = false;
        } else {
            run.pattern = std::string(last);
            // The folder keeps its root's separator: "C:\*.txt" is matched in "C:\".
            run.path = run.path.substr(0, cut == 0 || (cut == 2 && hasDrive(run.path)) ? cut + 1 : cut);
        }
    }
    return run;
}

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // The usual walk with one place to go back to after the last "*".
    std::size_t n = 0, p = 0, star = std::string_view::npos, afterStar = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            afterStar = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++afterStar;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace horumina
