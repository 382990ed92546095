// No notification area to speak from: the run mode exists only where the
// system has a task scheduler, which this one has not.

#include "platform/Notice.h"

namespace horumina::platform {

bool ShowRunNotice(const std::string&, const std::string&, const std::string&, std::chrono::milliseconds)
{
    return false;
}

}  // namespace horumina::platform
