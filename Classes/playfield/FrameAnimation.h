// Which picture of a numbered set a fish or a coin shows. It is counted in updates rather than run as an
// engine action, because the rules wait for it: a fish struggles, and dies, for as long as its pictures last.
#pragma once

#include <cstdint>

namespace dorvane {

// Frames count from 0. A last frame below the first plays backwards.
struct FrameRun {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::uint16_t start = 0;     // clamped into the run; coming back to it completes a pass
    std::uint16_t interval = 0;  // updates a frame
    std::uint16_t loops = 0;     // passes, or kForEver
};

inline constexpr std::uint16_t kForEver = 0;

class FrameAnimation {
public:
    void play(FrameRun run);
    void step();

    std::uint16_t frame() const { return frame_; }
    // The passes are done and the last picture is held.
    bool isFinished() const { return finished_; }

private:
    std::uint16_t nextFrame() const;

    FrameRun run_;
    std::uint16_t frame_ = 0;
    std::uint16_t tick_ = 0;
    std::uint16_t loopCount_ = 0;
    bool finished_ = false;
};

}  // namespace dorvane
