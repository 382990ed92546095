#pragma once
// The clock as the user reads it.

#include "platform/Client.h"

#include <cstdint>

namespace horumina::platform {

struct LocalTime {
    int year = 0;   // 2026
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Now, in the system's local time zone.
LocalTime LocalTimeNow();

// Now, as a file's times count: 100 ns since 1601, UTC.
std::int64_t FileTimeNow();

}  // namespace horumina::platform
