// The game's only source of calendar time, in seconds since the epoch. Bonuses, missions, the feed's cache
// and the seed of the random generator all follow it, so whoever replaces it can replay a game or skip a day.
#pragma once

#include <functional>

#include "Classes/core/DateTime.h"

namespace dorvane::wallclock {

using Source = std::function<TimeStamp()>;

TimeStamp now();

// An empty source gives the system's clock back.
void setSource(Source source);

}  // namespace dorvane::wallclock
