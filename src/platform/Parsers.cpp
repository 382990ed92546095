#include "platform/Parsers.h"

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace horumina::platform {

namespace {

// The lines of a text as std::getline gives them: split at "\n", no empty
// line after a final one.
template <typename Line>
void forEachLine(std::string_view text, Line line)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        line(std::string(text.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

// The next blank-separated field of a line, taken off its front; empty when
// none is left. Plain string work: a stream here would pull the locale
// machinery of iostreams into every start.
std::string_view nextField(std::string_view& rest)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t begin = 0;
    while (begin < rest.size() && blank(rest[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < rest.size() && !blank(rest[end]))
        ++end;
    const std::string_view field = rest.substr(begin, end - begin);
    rest.remove_prefix(end);
    return field;
}

std::string percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The mount table writes a blank in a mount point as "\040" (and a tab, a
// line break and "\" itself likewise).
std::string mountsDecoded(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
            isOctal(field[i + 3])) {
            out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool isVolumeMountPoint(const std::string& mountPoint)
{
    for (const char* prefix : {"/media/", "/mnt/", "/run/media/"})
        if (mountPoint.rfind(prefix, 0) == 0 && mountPoint.size() > std::strlen(prefix))
            return true;
    return mountPoint == "/mnt";
}

}  // namespace

std::vector<UserDir> ParseUserDirs(std::string_view text, std::string_view home)
{
    std::vector<UserDir> entries;
    forEachLine(text, [&](const std::string& line) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            return;
        const std::size_t eq = line.find('=', start);
        if (eq == std::string::npos)
            return;
        const std::string key = line.substr(start, eq - start);
        std::string value = line.substr(eq + 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            return;
        std::string raw = value.substr(1, value.size() - 2);
        std::string path;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size())
                ++i;
            path += raw[i];
        }
        if (path.rfind("$HOME", 0) == 0 && (path.size() == 5 || path[5] == '/')) {
            if (home.empty())
                return;
            path = std::string(home) + path.substr(5);
        }
        if (path.empty() || path[0] != '/')
            return;
        entries.push_back({key, std::move(path)});
    });
    return entries;
}

std::vector<Bookmark> ParseGtkBookmarks(std::string_view text)
{
    std::vector<Bookmark> bookmarks;
    forEachLine(text, [&](std::string line) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t blank = line.find(' ');
        const std::string uri = line.substr(0, blank);
        const std::string label = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        std::string rest;
        if (uri.rfind("file:///", 0) == 0)
            rest = uri.substr(7);
        else if (uri.rfind("file://localhost/", 0) == 0)
            rest = uri.substr(16);
        else
            return;  // remote places have no folder of their own here
        bookmarks.push_back({percentDecoded(rest), label});
    });
    return bookmarks;
}

std::vector<std::string> ParseVolumeMountPoints(std::string_view mountTable)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    forEachLine(mountTable, [&](const std::string& line) {
        std::string_view fields = line;
        const std::string_view device = nextField(fields);
        std::string_view encoded = nextField(fields);
        if (encoded.empty() || device.rfind("/dev/", 0) != 0)
            return;
        std::string mountPoint = mountsDecoded(std::string(encoded));
        if (!isVolumeMountPoint(mountPoint) || !seen.insert(mountPoint).second)
            return;
        out.push_back(std::move(mountPoint));
    });
    return out;
}

}  // namespace horumina::platform
