/*
 * Moves a bar between two fixed points, one slide at a time, with an optional call on arrival.
 */
#include "Classes/playscene/SlidingBox.h"

#include <utility>

#include "Classes/core/Assets.h"

namespace dorvane {

SlidingBox::SlidingBox(std::string_view hidePositionKey, std::string_view normalPositionKey, float moveTime)
    : hidePoint_(assets::position(hidePositionKey)),
      normalPoint_(assets::position(normalPositionKey)),
      moveTime_(moveTime) {
    setPosition(hidePoint_);
}

void SlidingBox::slide(bool show, std::function<void()> arrived) {
    // Otherwise the old move would go on beside the new one, and its call would still come.
    stopAllActions();
    ActionPtr move =
        show ? action::moveTo(moveTime_, normalPoint_) : action::moveTo(moveTime_ / 2, hidePoint_);
    if (arrived) move = action::sequence(std::move(move), action::call(std::move(arrived)));
    runAction(std::move(move));
}

}  // namespace dorvane
