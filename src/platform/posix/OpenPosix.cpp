// Reading a saved batch file on POSIX.

#include "OsPath.h"
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace horumina::platform {

ReadResult ReadFileUpTo(const std::string& path, std::size_t limit)
{
    ReadResult result;
    // Not blocking: a named pipe at the path must not hold up the window.
    const int fd = ::open(osPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        struct stat st {};
        if (::stat(osPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            result.status = ReadResult::Status::Folder;
        return result;
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        if (known && S_ISDIR(st.st_mode))
            result.status = ReadResult::Status::Folder;
        ::close(fd);
        return result;
    }
    // One byte past the limit tells a file of exactly the limit from a larger
    // one, whatever its size said a moment ago.
    std::string bytes(limit + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > limit) {
        result.status = ReadResult::Status::TooLarge;
        return result;
    }
    bytes.resize(got);
    result.status = ReadResult::Status::Ok;
    result.bytes = std::move(bytes);
    return result;
}

FolderAndName SplitFolderAndName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {std::string(), std::string(path)};
    return {std::string(path.substr(0, slash == 0 ? 1 : slash)), std::string(path.substr(slash + 1))};
}

}  // namespace horumina::platform
