// Reading a saved batch file on POSIX.

#include "OsPath.h"
#include "platform/Files.h"
#include "platform/ReadUpTo.h"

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
    result = ReadUpTo(limit, [fd](char* into, std::size_t most) -> std::ptrdiff_t {
        for (;;) {
            const ssize_t n = ::read(fd, into, most);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    });
    ::close(fd);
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
