// Says how many fixed steps a displayed frame is due, so that the game runs at one speed on any display.
#pragma once

namespace engine {

class FrameClock {
public:
    // After a stall the game catches up this far and forgets the rest.
    static constexpr int kMaxStepsPerFrame = 4;

    // `now` is in seconds on any steady clock. The first frame, and the first after reset(), gets one step.
    int stepsDue(double now);
    void reset() { *this = {}; }

private:
    bool started_ = false;
    double last_ = 0;
    double owed_ = 0;  // in steps; negative when the game is a little ahead
};

}  // namespace engine
