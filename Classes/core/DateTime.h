// A moment together with its local calendar date and time of day.
#pragma once

#include <cstdint>
#include <ctime>

namespace dorvane {

// Seconds since the epoch, in 64 bits whatever the C library's time_t has: on a 32-bit phone that runs out in
// 2038, and a save may hold any moment up to the year 9999.
using TimeStamp = std::int64_t;

struct DateTime {
    static constexpr int kSecondsPerMinute = 60;
    static constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;
    static constexpr int kSecondsPerDay = 24 * kSecondsPerHour;

    // Now, by the wall clock.
    DateTime();
    explicit DateTime(TimeStamp moment);
    // Fields out of their range carry over: 32 January becomes 1 February.
    explicit DateTime(const std::tm& localTime);

    TimeStamp time = 0;
    std::tm local{};
};

}  // namespace dorvane
