// The POSIX side of the platform layer (Linux first).

#include "Platform.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace platform {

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

// The path as the OS gets it (see PathReader).
std::string osPath(std::string_view path)
{
    if (path.find('\\') == std::string_view::npos)
        return std::string(path);
    return PathReader(path).read();
}

// Decodes the UTF-8 character at `pos`. A broken sequence (cut short, a stray
// byte, an overlong form, a surrogate, beyond U+10FFFF) gives U+FFFD, so that
// a refusal never names a character that is not in the text.
char32_t characterAt(std::string_view s, std::size_t pos)
{
    const auto b = static_cast<unsigned char>(s[pos]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || pos + extra >= s.size())
        return 0xFFFD;
    if (extra == 0)
        return b;
    char32_t c = b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto n = static_cast<unsigned char>(s[pos + i]);
        if ((n & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (n & 0x3F);
    }
    constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0xFFFD;
    return c;
}

// Converts `in` with iconv. On failure `stop` is the offset in `in` where the
// conversion stopped, and `out` holds what the part before it gave; `stop` is
// npos when the system has no such converter.
bool convertAll(const char* to, const char* from, std::string_view in, std::size_t outPerInByte,
                std::string& out, std::size_t& stop)
{
    stop = std::string_view::npos;
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.assign(in.size() * outPerInByte + 16, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    stop = static_cast<std::size_t>(inPtr - in.data());
    out.resize(out.size() - outLeft);
    return rc != static_cast<std::size_t>(-1);
}

// Whether a character's code page 932 bytes decode back to the character.
bool survivesCp932(std::string_view character)
{
    std::string bytes, back;
    std::size_t stop = 0;
    return convertAll("CP932", "UTF-8", character, 2, bytes, stop) &&
           convertAll("UTF-8", "CP932", bytes, 3, back, stop) && back == character;
}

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

// The new file, written beside the target. Where the file system allows, it
// has no name until it is whole (O_TMPFILE), so that even a crash leaves
// nothing behind; elsewhere it has a hidden temporary name. Discarded unless
// committed.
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
        return folder_ + ".horumina-" + suffix;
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

Cp932Result EncodeCp932(std::string_view utf8)
{
    Cp932Result result;
    std::string bytes, back;
    std::size_t stop = 0, ignored = 0;
    // Every UTF-8 character takes at least one byte and gives at most two.
    const bool whole = convertAll("CP932", "UTF-8", utf8, 2, bytes, stop);
    if (stop == std::string_view::npos) {
        result.badCharacter = 0xFFFD;  // no converter: the text names no culprit
        return result;
    }
    const std::string_view converted = utf8.substr(0, whole ? utf8.size() : stop);

    // glibc also gives a few look-alikes the bytes of another character (the
    // yen sign those of "\", U+301C those of U+FF5E), which Windows refuses:
    // a yen sign in a folder name must not turn into a path separator. So a
    // character whose bytes do not decode back to it is refused as well.
    // One code page 932 byte gives at most three UTF-8 bytes.
    if (!convertAll("UTF-8", "CP932", bytes, 3, back, ignored) || back != converted) {
        result.badCharacter = 0xFFFD;
        for (std::size_t pos = 0; pos < converted.size();) {
            const auto b = static_cast<unsigned char>(converted[pos]);
            const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            if (!survivesCp932(converted.substr(pos, length))) {
                result.badCharacter = characterAt(converted, pos);
                break;
            }
            pos += length;
        }
        return result;
    }
    if (!whole) {
        result.badCharacter = stop < utf8.size() ? characterAt(utf8, stop) : 0xFFFD;
        return result;
    }
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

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
    if (replacing && (S_ISDIR(earlier.st_mode) || (earlier.st_mode & 0222) == 0 ||
                      ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return WriteResult::CannotCreate;

    // A new file gets the ordinary permissions (0666 less the umask); a
    // replaced one keeps the bits it had. A folder that refuses new files is
    // refused as well, though the file itself may be writable: writing it in
    // place would give up the promise that a failed save leaves it whole.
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
    case EEXIST: return 183;   // ERROR_ALREADY_EXISTS
    case ENOENT: return 3;     // ERROR_PATH_NOT_FOUND
    case ENOTDIR: return 3;    // a file stands where a folder on the way should be
    case EACCES:
    case EPERM:
    case EROFS: return 5;      // ERROR_ACCESS_DENIED
    case ENAMETOOLONG:
    case EINVAL: return 123;   // ERROR_INVALID_NAME
    case ENOSPC:
    case EDQUOT: return 112;   // ERROR_DISK_FULL
    default:
        // Kept clear of every code that the I/O error table names.
        return 10000 + errno;
    }
}

std::vector<std::string> LaunchArguments(const Launch& launch)
{
    // xdg-open hands a folder to the file manager and a file to its handler;
    // the path travels as one argument, never through a shell. A relative
    // path beginning with "-" would be read as an option: "./" keeps it a path.
    std::string path = osPath(launch.path);
    if (!path.empty() && path[0] == '-')
        path.insert(0, "./");
    return {"xdg-open", std::move(path)};
}

namespace detail {

void StartLaunch(const Launch& launch)
{
    const std::vector<std::string> args = LaunchArguments(launch);
    // Double fork: the grandchild is adopted by init, so nothing waits for it
    // and no zombie stays behind.
    const pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0) {
        if (fork() != 0)
            _exit(0);
        setsid();
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace detail

}  // namespace platform

// --- Folders ------------------------------------------------------------------

namespace platform {

namespace {

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/a//b/./c/" -> "/a/b/c"; the root stays "/". Only for absolute paths.
std::string collapsed(const std::string& absolute)
{
    std::string out;
    std::size_t i = 0;
    while (i < absolute.size()) {
        while (i < absolute.size() && absolute[i] == '/')
            ++i;
        const std::size_t end = absolute.find('/', i);
        const std::size_t stop = end == std::string::npos ? absolute.size() : end;
        const std::string_view element(absolute.data() + i, stop - i);
        if (!element.empty() && element != ".") {
            out += '/';
            out += element;
        }
        i = stop;
    }
    return out.empty() ? std::string("/") : out;
}

std::string lastElement(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string configHome(const std::string& home)
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return collapsed(xdg);
    return home.empty() ? std::string() : ChildPath(home, ".config");
}

// The entries of user-dirs.dirs ("XDG_DESKTOP_DIR" -> "/home/u/Desktop"),
// with "$HOME" expanded. Lines that the format does not allow are skipped.
std::vector<std::pair<std::string, std::string>> userDirsEntries(const std::string& home)
{
    std::vector<std::pair<std::string, std::string>> entries;
    const std::string config = configHome(home);
    if (config.empty())
        return entries;
    std::ifstream in(ChildPath(config, "user-dirs.dirs"));
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        const std::size_t eq = line.find('=', start);
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(start, eq - start);
        std::string value = line.substr(eq + 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        std::string raw = value.substr(1, value.size() - 2);
        std::string path;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size())
                ++i;
            path += raw[i];
        }
        if (path.rfind("$HOME", 0) == 0 && (path.size() == 5 || path[5] == '/')) {
            if (home.empty())
                continue;
            path = home + path.substr(5);
        }
        if (path.empty() || path[0] != '/')
            continue;
        entries.emplace_back(key, collapsed(path));
    }
    return entries;
}

// An XDG user directory as configured, else its usual default under $HOME.
std::string userDir(const std::string& home, const std::string& key, const char* fallback)
{
    std::string found;
    for (const auto& [k, path] : userDirsEntries(home))
        if (k == key)
            found = path;  // the last entry wins, as in a shell
    if (!found.empty())
        return found;
    return home.empty() ? std::string() : ChildPath(home, fallback);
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

// /proc/self/mounts writes a blank in a mount point as "\040".
std::string mountsDecoded(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1]))) {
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

std::vector<Place> drives()
{
    std::vector<Place> out{{"/", "/", true}};
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    std::set<std::string> seen{"/"};
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        if (!(fields >> device >> mountPoint) || device.rfind("/dev/", 0) != 0)
            continue;
        mountPoint = mountsDecoded(mountPoint);
        if (!isVolumeMountPoint(mountPoint) || !seen.insert(mountPoint).second)
            continue;
        out.push_back({mountPoint, lastElement(mountPoint), true});
    }
    return out;
}

std::vector<Place> favorites()
{
    std::vector<Place> out;
    const std::string home = HomeFolder();
    std::set<std::string> seen;
    if (!home.empty())
        seen.insert(home);  // a user directory switched off points at $HOME
    auto add = [&](const std::string& path, std::string name) {
        if (!isDirectory(path) || !seen.insert(path).second)
            return;
        if (name.empty())
            name = path == "/" ? path : lastElement(path);
        out.push_back({path, std::move(name), false});
    };

    const std::pair<const char*, const char*> userDirs[] = {
        {"XDG_DESKTOP_DIR", "Desktop"},     {"XDG_DOCUMENTS_DIR", "Documents"},
        {"XDG_DOWNLOAD_DIR", "Downloads"},  {"XDG_MUSIC_DIR", "Music"},
        {"XDG_PICTURES_DIR", "Pictures"},   {"XDG_VIDEOS_DIR", "Videos"},
        {"XDG_TEMPLATES_DIR", "Templates"}, {"XDG_PUBLICSHARE_DIR", "Public"},
    };
    for (const auto& [key, fallback] : userDirs)
        add(userDir(home, key, fallback), {});

    const std::string config = configHome(home);
    std::ifstream bookmarks(config.empty() ? std::string() : config + "/gtk-3.0/bookmarks");
    std::string line;
    while (std::getline(bookmarks, line)) {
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
            continue;  // remote places have no folder of their own here
        add(collapsed(percentDecoded(rest)), label);
    }
    return out;
}

// Whether the directory entry `entry` of the open directory `dir` is a
// subfolder that a listing shows. The entry type usually answers without a
// further call; links and file systems that give no type need a stat.
bool isListedSubfolder(DIR* dir, const dirent* entry, bool includeHidden)
{
    const char* name = entry->d_name;
    if (name[0] == '.') {
        if (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))
            return false;
        if (!includeHidden)
            return false;
    }
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::fstatat(dirfd(dir), name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

SpecialFolderLocation LocateSpecialFolder(SpecialFolder folder)
{
    using Kind = SpecialFolderLocation::Kind;
    const std::string home = HomeFolder();
    switch (folder) {
    case SpecialFolder::Desktop: {
        const std::string desktop = userDir(home, "XDG_DESKTOP_DIR", "Desktop");
        if (isDirectory(desktop))
            return {Kind::FileSystem, desktop};
        if (isDirectory(home))
            return {Kind::FileSystem, home};
        return {};
    }
    case SpecialFolder::MyComputer:
    case SpecialFolder::Favorites:
        return {Kind::Virtual, {}};
    case SpecialFolder::AppData: {
        const std::string config = configHome(home);
        if (isDirectory(config))
            return {Kind::FileSystem, config};
        return {};
    }
    }
    return {};
}

std::vector<Place> SpecialFolderItems(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::MyComputer: return drives();
    case SpecialFolder::Favorites: return favorites();
    default: return {};
    }
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return collapsed(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return collapsed(pw->pw_dir);
    return {};
}

std::string ResolveFolder(std::string_view text, const std::string& base)
{
    if (text.empty())
        return {};
    std::string full(text);
    if (full[0] != '/' && full[0] != '\\') {
        if (base.empty() || base[0] != '/')
            return {};
        full = base + "/" + full;
    }
    const std::string path = collapsed(osPath(full));
    return isDirectory(path) ? path : std::string();
}

std::string ChildPath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

bool IsDriveRoot(const std::string& path)
{
    return path == "/";
}

std::vector<std::string> ListSubfolders(const std::string& folder, bool includeHidden)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(osPath(folder).c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (isListedSubfolder(dir, entry, includeHidden))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

bool HasSubfolders(const std::string& folder, bool includeHidden)
{
    DIR* dir = ::opendir(osPath(folder).c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (isListedSubfolder(dir, entry, includeHidden)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool RenameFolder(const std::string& path, std::string_view newName)
{
    const std::string from = osPath(path);
    const std::size_t slash = from.rfind('/');
    if (slash == std::string::npos || newName.empty())
        return false;
    const std::string to = from.substr(0, slash + 1) + std::string(newName);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without no-replace renames: look first, then rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT)
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace platform
