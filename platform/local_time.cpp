/*
 * Gives the local time from the system's clock, or from a replacement source while one is set.
 */
#include "platform/local_time.h"

#include <ctime>
#include <sys/time.h>

namespace platform {

namespace {
std::function<LocalTime()>& Source() {
    static std::function<LocalTime()> source;
    return source;
}
}  // namespace

LocalTime NowLocalTime() {
    if (Source()) return Source()();
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    std::tm t{};
    const time_t seconds = tv.tv_sec;
    ::localtime_r(&seconds, &t);
    // tm counts years from 1900 and months from 0, so both are shifted; tm_wday stays as it is,
    // with Sunday 0.
    return LocalTime{uint16_t(t.tm_year + 1900), uint16_t(t.tm_mon + 1), uint16_t(t.tm_wday), uint16_t(t.tm_mday),
                     uint16_t(t.tm_hour),        uint16_t(t.tm_min),     uint16_t(t.tm_sec),  uint16_t(tv.tv_usec / 1000)};
}

void SetLocalTimeSource(std::function<LocalTime()> source) { Source() = std::move(source); }

}  // namespace platform
