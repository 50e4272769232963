/*
 * Moves the attached button one step per update, judging from its present height; attach() must
 * come before update().
 */
#include "Classes/playscene/ButtonBob.h"

#include <algorithm>
#include <cmath>

namespace dorvane {

void ButtonBob::attach(Node& button, float range, float speed) {
    button_ = &button;
    baseY_ = button.position().y;
    range_ = range;
    speed_ = speed;
}

void ButtonBob::update() {
    const Point position = button_->position();
    button_->setPosition({position.x, bobbing_ ? swing(position.y) : settle(position.y)});
}

float ButtonBob::swing(float y) {
    if (y >= baseY_ + range_ || y <= baseY_ - range_) speed_ = -speed_;
    return y + speed_;
}

float ButtonBob::settle(float y) const {
    const float step = std::abs(speed_);
    // Lands exactly on the base: with base 100 and step 2, a height of 103 goes to 101, then 100.
    return std::clamp(baseY_, y - step, y + step);
}

}  // namespace dorvane
