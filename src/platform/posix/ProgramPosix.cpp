// The running program, its user, and a file's own path, as the system gives
// them.

#include "platform/Program.h"

#include <unistd.h>

#include <cstdlib>

namespace horumina::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

std::string ProgramPath()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string OwnPath(const std::string& path)
{
    return path;
}

std::string PathIdentity(const std::string& path)
{
    return path;
}

// Named by tasks only, which POSIX has none of.
std::string SignedInUser()
{
    const char* user = std::getenv("USER");
    return user ? user : "";
}

bool IsInTemporaryFolder(const std::string& path)
{
    const char* tmpdir = std::getenv("TMPDIR");
    std::string folder = tmpdir && *tmpdir ? tmpdir : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

}  // namespace horumina::platform
