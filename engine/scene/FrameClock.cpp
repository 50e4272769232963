#include "engine/scene/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/Scheduler.h"

namespace engine {
namespace {

// How far, in steps, the game may be ahead or behind and still take exactly one. Without this slack a 60 Hz
// display's timer jitter would give a frame no step and the next one two. The difference is carried over,
// never dropped, so the speed stays true on any display.
constexpr double kSlack = 0.75;

}  // namespace

int FrameClock::stepsDue(double now) {
    const double elapsed = now - std::exchange(last_, now);
    if (!std::exchange(started_, true)) return 1;

    owed_ += std::max(elapsed, 0.0) * kStepsPerSecond;
    if (owed_ > kMaxStepsPerFrame + kSlack) {
        owed_ = 0;
        return kMaxStepsPerFrame;
    }
    const int steps = std::abs(owed_ - 1) < kSlack
                          ? 1
                          : std::clamp(static_cast<int>(std::lround(owed_)), 0, kMaxStepsPerFrame);
    owed_ -= steps;
    return steps;
}

}  // namespace engine
