// The files of an unattended run on POSIX. Nothing here can keep another
// process from changing a file (there is no share mode): a held file is
// only kept open, which is all the suites' stand-in runs need.

#include "OsPath.h"
#include "platform/HeldFiles.h"
#include "platform/ReadUpTo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace horumina::platform {

namespace {

class Descriptor final : public HeldFile {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() override { ::close(fd_); }
    int get() const { return fd_; }

private:
    int fd_;
};

class DescriptorOutput final : public OutputFile {
public:
    explicit DescriptorOutput(int fd) : fd_(fd) {}
    ~DescriptorOutput() override { ::close(fd_); }

    bool Write(std::string_view bytes) override
    {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

private:
    int fd_;
};

std::ptrdiff_t readSome(int fd, char* into, std::size_t most)
{
    for (;;) {
        const ssize_t n = ::read(fd, into, most);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

}  // namespace

HeldRead ReadAndHold(const std::string& path, std::size_t limit)
{
    HeldRead held;
    const int fd = ::open(osPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        held.error = errno;
        return held;
    }
    auto file = std::make_unique<Descriptor>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            held.status = ReadResult::Status::Folder;
        return held;
    }
    ReadResult read =
        ReadUpTo(limit, [fd](char* into, std::size_t most) { return readSome(fd, into, most); });
    held.status = read.status;
    if (held.status == ReadResult::Status::Ok) {
        held.bytes = std::move(read.bytes);
        held.hold = std::move(file);
    }
    return held;
}

LogOpening OpenLogFile(const std::string& path, std::size_t headBytes,
                       const std::function<bool(std::string_view head)>& mayReplace)
{
    LogOpening opening;
    const std::string os = osPath(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NOFOLLOW: a link in the log's place is never written through.
        int fd = ::open(os.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(os.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
            if (fd < 0 && errno == EEXIST)
                continue;  // made in between: looked at as it is now
            if (fd >= 0) {
                opening.result = LogOpening::Result::Opened;
                opening.file = std::make_unique<DescriptorOutput>(fd);
                return opening;
            }
        }
        if (fd < 0) {
            opening.result = errno == ELOOP ? LogOpening::Result::Link : LogOpening::Result::Failed;
            opening.error = errno;
            return opening;
        }
        DescriptorOutput file(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            opening.error = errno;
            return opening;
        }
        if (!S_ISREG(st.st_mode)) {
            opening.result = LogOpening::Result::NotReplaceable;
            return opening;
        }
        if (st.st_nlink > 1) {
            opening.result = LogOpening::Result::Link;
            return opening;
        }
        const std::optional<std::string> head =
            ReadHead(headBytes, [fd](char* into, std::size_t most) { return readSome(fd, into, most); });
        if (!head) {
            opening.error = errno;
            return opening;
        }
        if (!mayReplace(*head)) {
            opening.result = LogOpening::Result::NotReplaceable;
            return opening;
        }
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
            opening.error = errno;
            return opening;
        }
        opening.result = LogOpening::Result::Opened;
        opening.file = std::make_unique<DescriptorOutput>(::dup(fd));
        return opening;
    }
    opening.error = EEXIST;
    return opening;
}

bool WriteNewFile(const std::string& path, std::string_view bytes, int& error)
{
    const std::string os = osPath(path);
    const int fd = ::open(os.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool written;
    {
        DescriptorOutput file(fd);
        written = file.Write(bytes);
        error = written ? 0 : (errno ? errno : EIO);
    }
    if (!written)
        ::unlink(os.c_str());
    return written;
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(osPath(path).c_str()) == 0;
}

std::unique_ptr<HeldFile> LockExclusively(const std::string& path, bool& heldByAnother, int& error)
{
    heldByAnother = false;
    error = 0;
    const int fd = ::open(osPath(path).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    auto lock = std::make_unique<Descriptor>(fd);
    // flock: released by the system when the process ends, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        heldByAnother = errno == EWOULDBLOCK;
        error = errno;
        return nullptr;
    }
    return lock;
}

}  // namespace horumina::platform
