#include "platform/Platform.h"

namespace horumina::platform {

namespace detail {
void StartLaunch(const Launch& launch);  // one per system
}

void StartLaunch(const Launch& launch)
{
    detail::StartLaunch(launch);
}

}  // namespace horumina::platform
