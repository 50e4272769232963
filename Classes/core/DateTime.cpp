#include "Classes/core/DateTime.h"

#include "Classes/core/WallClock.h"

namespace dorvane {

DateTime::DateTime() : DateTime(wallclock::now()) {}

DateTime::DateTime(TimeStamp moment) : time(moment) {
    // A C library whose time_t has 32 bits knows no calendar beyond 2038.
    const auto known = static_cast<std::time_t>(moment);
    if (known != moment || localtime_r(&known, &local) == nullptr) local = {};
}

DateTime::DateTime(const std::tm& localTime) : local(localTime) {
    time = std::mktime(&local);
}

}  // namespace dorvane
