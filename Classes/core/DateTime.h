// A moment together with its local calendar date and time of day.
#pragma once

#include <ctime>

namespace dorvane {

struct DateTime {
    static constexpr int kSecondsPerMinute = 60;
    static constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;

    // Now, by the wall clock.
    DateTime();
    explicit DateTime(std::time_t moment);
    // Fields out of their range carry over: 32 January becomes 1 February.
    explicit DateTime(const std::tm& localTime);

    std::time_t time = 0;  // seconds since the epoch
    std::tm local{};
};

}  // namespace dorvane
