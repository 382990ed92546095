// The POSIX side of the platform layer (Linux first).

#include "Platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// The system composes paths with "\"; the OS wants "/".
std::string osPath(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// Decodes the UTF-8 character at `pos` (U+FFFD for a broken sequence).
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
    return c;
}

mode_t currentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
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

}  // namespace

Cp932Result EncodeCp932(std::string_view utf8)
{
    Cp932Result result;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        result.badCharacter = 0xFFFD;
        return result;
    }
    std::string out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    // Every UTF-8 character takes at least one byte and gives at most two,
    // so the output buffer is never too small.
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) {
        result.badCharacter = characterAt(utf8, static_cast<std::size_t>(in - utf8.data()));
        return result;
    }
    out.resize(out.size() - outLeft);
    result.ok = true;
    result.bytes = std::move(out);
    return result;
}

WriteResult ReplaceFileAtomically(const std::string& path, std::string_view bytes)
{
    const std::string target = osPath(path);
    if (target.empty() || target.back() == '/')
        return WriteResult::CannotCreate;

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    std::string temp = folder + (slash == std::string::npos ? "/" : "") + ".horumina-XXXXXX";

    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return WriteResult::CannotCreate;

    // mkstemp makes the file private; the batch file gets ordinary permissions.
    fchmod(fd, 0666 & ~currentUmask());

    const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        return WriteResult::WriteFailed;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return WriteResult::CannotCreate;
    }
    return WriteResult::Ok;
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
    // the path travels as one argument, never through a shell.
    return {"xdg-open", osPath(launch.path)};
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
