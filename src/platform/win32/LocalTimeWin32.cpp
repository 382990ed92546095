#include "platform/LocalTime.h"

#include <windows.h>

namespace horumina::platform {

LocalTime LocalTimeNow()
{
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace horumina::platform
