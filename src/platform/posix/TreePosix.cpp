// What a run left in a folder, on POSIX: a file's kind, size and last write
// read with lstat, so that a link is seen as a link.

#include "OsPath.h"
#include "platform/Tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace horumina::platform {

namespace {

// Seconds and nanoseconds since 1970 as 100 ns since 1601, as Windows counts.
constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000LL;

FileFacts factsOf(const struct stat& st, std::string_view name)
{
    FileFacts facts;
    facts.link = S_ISLNK(st.st_mode);
    facts.folder = S_ISDIR(st.st_mode);
    facts.size = facts.folder ? 0 : static_cast<std::uint64_t>(st.st_size);
    facts.modified = kTicksFrom1601To1970 + static_cast<std::int64_t>(st.st_mtim.tv_sec) * 10000000 +
                     st.st_mtim.tv_nsec / 100;
    facts.hidden = !name.empty() && name.front() == '.';
    return facts;
}

std::string_view lastName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<FileFacts> ReadFileFacts(const std::string& path)
{
    const std::string os = osPath(path);
    struct stat st {};
    if (::lstat(os.c_str(), &st) != 0)
        return std::nullopt;
    return factsOf(st, lastName(os));
}

bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>& entries)
{
    entries.clear();
    DIR* dir = ::opendir(osPath(folder).c_str());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries.push_back({std::string(name), factsOf(st, name)});
    }
    ::closedir(dir);
    return true;
}

std::optional<FileId> ReadFileId(const std::string& path)
{
    struct stat st {};
    if (::lstat(osPath(path).c_str(), &st) != 0)
        return std::nullopt;
    return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool SetLastWrite(const std::string& path, std::int64_t modified)
{
    const std::int64_t since1970 = modified - kTicksFrom1601To1970;
    timespec times[2] = {{0, UTIME_OMIT}, {}};
    times[1].tv_sec = static_cast<time_t>(since1970 / 10000000);
    times[1].tv_nsec = static_cast<long>(since1970 % 10000000) * 100;
    if (times[1].tv_nsec < 0) {
        times[1].tv_nsec += 1000000000;
        times[1].tv_sec -= 1;
    }
    return ::utimensat(AT_FDCWD, osPath(path).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace horumina::platform
