// A run's notice: a balloon from a notification-area icon of its own.

#include "platform/Platform.h"

namespace horumina::platform {

bool ShowRunNotice(const std::string&, const std::string&, const std::string&, std::chrono::milliseconds)
{
    return false;  // not yet
}

}  // namespace horumina::platform
