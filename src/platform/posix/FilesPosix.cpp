// Saving and folder creation on POSIX.

#include "OsPath.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

namespace horumina::platform {

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The folder part of a path, with its final "/"; "./" for a bare name.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// The file that a save at `path` writes: a symbolic link there stays, and
// its target gets the bytes, followed through further links (also to a
// target that does not exist yet). Empty for a loop of links.
std::string linkTarget(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return {};
        target.resize(static_cast<std::size_t>(n));
        path = target[0] == '/' ? target : folderOf(path) + target;
    }
    return {};
}

// A file size limit must give the write error, not end the program; a
// program that handles the signal itself keeps its handler.
void ignoreFileSizeSignal()
{
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
        current.sa_handler != SIG_DFL)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

constexpr std::string_view kTempPrefix = ".horumina-";

// A temporary name of ours whose process is gone: a save killed between
// naming its temporary file and the rename leaves it (the new script, whole
// or not). Only names of our own pattern, regular files of this user, whose
// process id runs nothing now, are removed; the one of a live process (this
// one too) is left to it.
void sweepStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kTempPrefix))
            continue;
        // <pid>-<counter>-<hex time>
        const std::string_view rest = name.substr(kTempPrefix.size());
        const std::size_t dash1 = rest.find('-');
        const std::size_t dash2 = dash1 == std::string_view::npos ? dash1 : rest.find('-', dash1 + 1);
        const auto all = [&](std::size_t from, std::size_t to, const char* set) {
            return to > from && rest.substr(from, to - from).find_first_not_of(set) == std::string_view::npos;
        };
        if (dash2 == std::string_view::npos || !all(0, dash1, "0123456789") ||
            !all(dash1 + 1, dash2, "0123456789") || !all(dash2 + 1, rest.size(), "0123456789abcdef") ||
            dash1 > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash1))));
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            (void)::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// The new file, written beside the target. Where the file system allows, it
// has no name until it is whole (O_TMPFILE): a new file is then linked
// straight to its name, and a replacing one has a hidden temporary name only
// for the instant before the rename. Elsewhere it has that name from the
// start. A process killed while the name exists leaves it behind, for the
// next save into the folder to sweep. Discarded unless committed.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlink(name_.c_str());
    }

    int fd() const { return fd_; }

    // Created with its final mode (the kernel takes the umask off).
    bool open(const std::string& folder, mode_t mode)
    {
        folder_ = folder;
#ifdef O_TMPFILE
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd_ >= 0;
#endif
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            const std::string name = freshName();
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
            if (fd_ >= 0)
                name_ = name;
            else if (errno != EEXIST)
                return false;
        }
        return fd_ >= 0;
    }

    // What the replaced file carries besides its bytes, as far as we may
    // set it: owner and group, the permission bits that the umask took off,
    // and the extended attributes, among them the access control list.
    // Whatever the system refuses is left out.
    void takeOver(const std::string& target, const struct stat& earlier)
    {
        struct stat now {};
        if (::fstat(fd_, &now) == 0 && (now.st_uid != earlier.st_uid || now.st_gid != earlier.st_gid))
            if (::fchown(fd_, earlier.st_uid, earlier.st_gid) != 0)
                (void)::fchown(fd_, static_cast<uid_t>(-1), earlier.st_gid);
        if (::fstat(fd_, &now) == 0 && (now.st_mode & 07777) != (earlier.st_mode & 0777))
            (void)::fchmod(fd_, earlier.st_mode & 0777);
#ifdef __linux__
        std::string names(1024, '\0');
        ssize_t length = ::listxattr(target.c_str(), names.data(), names.size());
        if (length < 0 && errno == ERANGE) {
            const ssize_t needed = ::listxattr(target.c_str(), nullptr, 0);
            names.resize(static_cast<std::size_t>(std::max<ssize_t>(needed, 0)));
            length = ::listxattr(target.c_str(), names.data(), names.size());
        }
        for (std::size_t at = 0; length > 0 && at < static_cast<std::size_t>(length);) {
            const char* name = names.c_str() + at;
            at += std::strlen(name) + 1;
            const ssize_t size = ::getxattr(target.c_str(), name, nullptr, 0);
            std::string value(static_cast<std::size_t>(std::max<ssize_t>(size, 0)), '\0');
            const ssize_t got = size < 0 ? -1 : ::getxattr(target.c_str(), name, value.data(), value.size());
            if (got >= 0)
                (void)::fsetxattr(fd_, name, value.data(), static_cast<std::size_t>(got), 0);
        }
#else
        (void)target;
#endif
    }

    // Puts the whole file at the target; the earlier file there, if any, is
    // replaced in one step. Hard links to it stay with the old bytes.
    WriteResult commit(const std::string& target, bool replacing)
    {
        if (name_.empty()) {
            // Straight to its name where there is none yet: nothing else is
            // ever named. Else under a temporary name, then renamed over it.
            if (!replacing && link(target))
                return WriteResult::Ok;
            for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
                const std::string name = freshName();
                if (link(name))
                    name_ = name;
                else if (errno != EEXIST)
                    return WriteResult::CannotCreate;
            }
        } else if (::close(std::exchange(fd_, -1)) != 0) {
            return WriteResult::WriteFailed;
        }
        if (name_.empty() || ::rename(name_.c_str(), target.c_str()) != 0)
            return WriteResult::CannotCreate;
        name_.clear();
        return WriteResult::Ok;
    }

private:
    std::string freshName() const
    {
        static unsigned counter = 0;
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, "%ld-%u-%lx", static_cast<long>(::getpid()), ++counter,
                      static_cast<unsigned long>(::time(nullptr)));
        return folder_ + std::string(kTempPrefix) + suffix;
    }

    // Gives the unnamed file a name. Linking by descriptor needs a privilege
    // that most users lack; the descriptor's entry in /proc needs none.
    bool link(const std::string& name) const
    {
#ifdef AT_EMPTY_PATH
        if (::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno == EEXIST)
            return false;
#endif
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }

    std::string folder_;
    std::string name_;  // the temporary name while there is one
    int fd_ = -1;
};

}  // namespace

WriteResult ReplaceFileAtomically(const std::string& path, std::string_view bytes)
{
    ignoreFileSizeSignal();
    const std::string given = osPath(path);
    if (given.empty() || given.back() == '/')
        return WriteResult::CannotCreate;
    const std::string target = linkTarget(given);
    if (target.empty())
        return WriteResult::CannotCreate;

    struct stat earlier {};
    const bool replacing = ::stat(target.c_str(), &earlier) == 0;
    if (!replacing && errno != ENOENT)
        return WriteResult::CannotCreate;  // a file on the way, a name too long, no access
    // As on Windows, a read-only file is not replaced: not even by root, whom
    // the permission bits alone would not stop.
    // Only a regular file is replaced: a FIFO, a socket or a device at the
    // path (or a link to one) would give way to a file, and renaming over
    // /dev/full would replace the machine's own.
    if (replacing && (!S_ISREG(earlier.st_mode) || (earlier.st_mode & 0222) == 0 ||
                      ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return WriteResult::CannotCreate;

    // A new file gets the ordinary permissions (0666 less the umask); a
    // replaced one keeps the bits it had. A folder that refuses new files is
    // refused as well, though the file itself may be writable: writing it in
    // place would give up the promise that a failed save leaves it whole.
    sweepStaleTemporaries(folderOf(target));
    TempFile temp;
    if (!temp.open(folderOf(target), replacing ? earlier.st_mode & 0777 : 0666))
        return WriteResult::CannotCreate;
    if (replacing)
        temp.takeOver(target, earlier);
    if (!writeAll(temp.fd(), bytes) || ::fsync(temp.fd()) != 0)
        return WriteResult::WriteFailed;
    return temp.commit(target, replacing);
}

int CreateDirectoryOneLevel(const std::string& path)
{
    if (::mkdir(osPath(path).c_str(), 0777) == 0)
        return 0;
    switch (errno) {
    case EEXIST: return error::kAlreadyExists;
    case ENOENT: return error::kPathNotFound;
    case ENOTDIR: return error::kPathNotFound;  // a file stands where a folder on the way should be
    case EACCES:
    case EPERM:
    case EROFS: return error::kAccessDenied;
    case ENAMETOOLONG:
    case EINVAL: return error::kInvalidName;
    case ENOSPC:
    case EDQUOT: return error::kDiskFull;
    default: return error::kPosixUnmappedBase + errno;
    }
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::lstat(osPath(path).c_str(), &st) == 0;
}

}  // namespace horumina::platform
