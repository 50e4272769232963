/*
 * Steps through a numbered run of pictures by counting updates, until the wanted passes are done.
 */
#include "Classes/playfield/FrameAnimation.h"

#include <algorithm>

namespace dorvane {

void FrameAnimation::play(FrameRun run) {
    run.start = std::clamp(run.start, std::min(run.first, run.last), std::max(run.first, run.last));
    run_ = run;
    frame_ = run.start;
    tick_ = 0;
    loopCount_ = 0;
    finished_ = false;
}

void FrameAnimation::step() {
    if (finished_ || ++tick_ < run_.interval) return;
    tick_ = 0;

    const std::uint16_t next = nextFrame();
    // A pass ends when the next picture would be the start again; 0 to 5 at 5 updates each
    // finishes after 30, still showing 5.
    finished_ = next == run_.start && run_.loops != kForEver && ++loopCount_ >= run_.loops;
    if (!finished_) frame_ = next;
}

std::uint16_t FrameAnimation::nextFrame() const {
    if (frame_ == run_.last) return run_.first;
    return static_cast<std::uint16_t>(run_.last < run_.first ? frame_ - 1 : frame_ + 1);
}

}  // namespace dorvane
