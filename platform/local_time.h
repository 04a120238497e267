#pragma once
// The local date and time, to the millisecond, as save slots record it. Tests
// put a source of their own in its place, so dates are known in advance.
#include <cstdint>
#include <functional>

namespace platform {

struct LocalTime {
    uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

LocalTime NowLocalTime();
// Null gives the system's clock back.
void SetLocalTimeSource(std::function<LocalTime()> source);

}  // namespace platform
