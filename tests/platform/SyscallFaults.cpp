// The interposed calls: a test program that links this file defines open,
// write, fsync, mkdir and rename itself, so the platform code it links calls
// these; each passes to the C library's own unless a fault is armed.

#include "platform/SyscallFaults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdlib>

namespace syscallfaults {
namespace {

std::atomic<int> fsyncError{0};
std::atomic<bool> interruptWrite{false};
std::atomic<int> mkdirError{0};
std::atomic<bool> killAtRename{false};
std::atomic<int> noUnnamed{-1};  // -1: not decided yet, from the environment

template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void FailNextFsync(int error)
{
    fsyncError = error;
}
void InterruptNextWrite()
{
    interruptWrite = true;
}
void FailNextMkdir(int error)
{
    mkdirError = error;
}
void KillAtNextRename()
{
    killAtRename = true;
}
void SetNoUnnamedFiles(bool on)
{
    noUnnamed = on ? 1 : 0;
}
bool NoUnnamedFiles()
{
    if (noUnnamed < 0)
        noUnnamed = std::getenv("HORUMINA_TEST_NO_TMPFILE") ? 1 : 0;
    return noUnnamed == 1;
}
void ClearAll()
{
    fsyncError = 0;
    interruptWrite = false;
    mkdirError = 0;
    killAtRename = false;
    noUnnamed = -1;
}

}  // namespace syscallfaults

namespace {

int openWith(const char* name, const char* path, int flags, va_list args)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        mode = static_cast<mode_t>(va_arg(args, int));
    if ((flags & O_TMPFILE) == O_TMPFILE && syscallfaults::NoUnnamedFiles()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    using Open = int (*)(const char*, int, ...);
    static const Open openAt = syscallfaults::real<Open>(name);
    return openAt(path, flags, mode);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openWith("open", path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openWith("open64", path, flags, args);
    va_end(args);
    return fd;
}

ssize_t write(int fd, const void* data, size_t size)
{
    // Never the test's own output (0, 1, 2).
    if (fd > 2 && syscallfaults::interruptWrite.exchange(false)) {
        errno = EINTR;
        return -1;
    }
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write writeTo = syscallfaults::real<Write>("write");
    return writeTo(fd, data, size);
}

int fsync(int fd)
{
    if (const int error = syscallfaults::fsyncError.exchange(0)) {
        errno = error;
        return -1;
    }
    using Fsync = int (*)(int);
    static const Fsync fsyncOf = syscallfaults::real<Fsync>("fsync");
    return fsyncOf(fd);
}

int mkdir(const char* path, mode_t mode) noexcept
{
    if (const int error = syscallfaults::mkdirError.exchange(0)) {
        errno = error;
        return -1;
    }
    using Mkdir = int (*)(const char*, mode_t);
    static const Mkdir mkdirAt = syscallfaults::real<Mkdir>("mkdir");
    return mkdirAt(path, mode);
}

int rename(const char* from, const char* to) noexcept
{
    if (syscallfaults::killAtRename.exchange(false))
        ::raise(SIGKILL);
    using Rename = int (*)(const char*, const char*);
    static const Rename renameTo = syscallfaults::real<Rename>("rename");
    return renameTo(from, to);
}

}  // extern "C"
