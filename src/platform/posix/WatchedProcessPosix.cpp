// A watched program on POSIX: a process group of its own, its output through
// a pipe.

#include "OsPath.h"
#include "platform/WatchedProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <chrono>
#include <thread>

extern char** environ;

namespace horumina::platform {

std::optional<WatchedCommand> BatchFileCommand(const std::string&)
{
    return std::nullopt;
}

namespace {

class PosixWatchedProcess final : public WatchedProcess {
public:
    PosixWatchedProcess(pid_t pid, int readEnd) : pid_(pid), fd_(readEnd) {}

    ~PosixWatchedProcess() override
    {
        Kill();
        if (!exit_)
            ::waitpid(pid_, nullptr, 0);
        if (fd_ >= 0)
            ::close(fd_);
    }

    Output Read(int waitMs) override
    {
        Output out;
        if (fd_ < 0) {
            out.kind = Output::Kind::Closed;
            return out;
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, waitMs);
        if (ready <= 0)
            return out;  // quiet (or interrupted: asked again)
        char buffer[65536];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return out;
        if (n <= 0) {
            ::close(fd_);
            fd_ = -1;
            out.kind = Output::Kind::Closed;
            return out;
        }
        out.kind = Output::Kind::Bytes;
        out.bytes.assign(buffer, static_cast<std::size_t>(n));
        return out;
    }

    std::optional<std::uint32_t> ExitCode(int waitMs) override
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (!exit_) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                exit_ = WIFEXITED(status) ? static_cast<std::uint32_t>(WEXITSTATUS(status))
                                          : 0x100u + static_cast<std::uint32_t>(WTERMSIG(status));
                break;
            }
            if (done < 0 && errno != EINTR)
                break;
            if (std::chrono::steady_clock::now() >= until)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return exit_;
    }

    void Kill() override
    {
        // The whole group: what the program started goes with it, also after
        // the program itself has ended (the system hands out no number that
        // still names a group).
        ::kill(-pid_, SIGKILL);
    }

private:
    pid_t pid_;
    int fd_;
    std::optional<std::uint32_t> exit_;
};

}  // namespace

std::unique_ptr<WatchedProcess> StartWatchedProcess(const WatchedCommand& command, int& error)
{
    error = 0;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = errno;
        return nullptr;
    }
    std::vector<std::string> arguments{command.program};
    arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string folder = command.workingFolder.empty() ? std::string() : osPath(command.workingFolder);
    // The child's environment is made here: between fork and exec only what
    // is safe in a child of a threaded process may run.
    std::vector<std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        const std::string_view name = variable.substr(0, variable.find('='));
        const bool replaced = std::any_of(command.environment.begin(), command.environment.end(),
                                          [&](const auto& set) { return set.first == name; });
        if (!replaced)
            variables.emplace_back(variable);
    }
    for (const auto& [name, value] : command.environment)
        variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    // A pipe of its own reports a failed exec: the child writes its errno.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = errno;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return nullptr;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDONLY);
        int failed = 0;
        if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(pipeEnds[1], 1) < 0 || ::dup2(pipeEnds[1], 2) < 0 ||
            (!folder.empty() && ::chdir(folder.c_str()) != 0))
            failed = errno;
        if (!failed) {
            ::execve(command.program.c_str(), argv.data(), envp.data());
            failed = errno;
        }
        (void)!::write(report[1], &failed, sizeof failed);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    ::close(report[1]);
    if (pid < 0) {
        error = errno;
        ::close(pipeEnds[0]);
        ::close(report[0]);
        return nullptr;
    }
    ::setpgid(pid, pid);  // also from here: the group exists before anyone signals it
    int failed = 0;
    ssize_t n;
    do
        n = ::read(report[0], &failed, sizeof failed);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n == sizeof failed) {
        ::waitpid(pid, nullptr, 0);
        ::close(pipeEnds[0]);
        error = failed;
        return nullptr;
    }
    return std::make_unique<PosixWatchedProcess>(pid, pipeEnds[0]);
}

}  // namespace horumina::platform
