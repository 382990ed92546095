// The task scheduler on POSIX: there is none that the program registers with.

#include "platform/Platform.h"

#include <unistd.h>

#include <cstdlib>

namespace horumina::platform {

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

bool HasTaskScheduler()
{
    return false;
}

namespace {
bool none(TaskSchedulerFailure& failure)
{
    failure = {};
    return false;
}
}  // namespace

bool TaskSchedulerSucceeded(std::uint32_t result, TaskSchedulerFailure& failure)
{
    failure = {};
    failure.code = result;
    return result == 0;
}

bool FindTask(std::string_view, std::string_view, StoredTask&, TaskSchedulerFailure& failure)
{
    return none(failure);
}

bool RegisterTaskXml(std::string_view, std::string_view, const std::string&, TaskSchedulerFailure& failure)
{
    return none(failure);
}

bool DeleteTask(std::string_view, std::string_view, TaskSchedulerFailure& failure)
{
    return none(failure);
}

std::string SignedInUser()
{
    const char* user = std::getenv("USER");
    return user ? user : "";
}

}  // namespace horumina::platform
