// The task scheduler on POSIX: there is none that the program registers
// with. HasTaskScheduler says so, and nothing asks the rest; they are here
// because the schedule's code is one for every system and names them.

#include "platform/TaskScheduler.h"

namespace horumina::platform {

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

}  // namespace horumina::platform
