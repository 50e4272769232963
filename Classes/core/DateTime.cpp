#include "Classes/core/DateTime.h"

#include "Classes/core/WallClock.h"

namespace dorvane {

static_assert(sizeof(std::time_t) >= 8, "time stamps must outlast the year 2038");

DateTime::DateTime() : DateTime(wallclock::now()) {}

DateTime::DateTime(std::time_t moment) : time(moment) {
    if (localtime_r(&time, &local) == nullptr) local = {};
}

DateTime::DateTime(const std::tm& localTime) : local(localTime) {
    time = std::mktime(&local);
}

}  // namespace dorvane
