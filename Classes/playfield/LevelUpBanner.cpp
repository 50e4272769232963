/*
 * Runs the celebration as a state machine that step() moves on by one update at a time. The timed
 * states share one counter, which enter() clears on each change, so a state has to be changed
 * through enter(). After the rain the banner is hidden and the machine idles until the next
 * start().
 */
#include "Classes/playfield/LevelUpBanner.h"

#include <algorithm>

#include "Classes/core/Assets.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/ZOrder.h"

namespace dorvane {
namespace {

constexpr float kFirstScale = 0.2F;
constexpr float kGrowStep = 0.02F;
constexpr int kHoldLimit = 100;
constexpr int kFadeStep = 5;
constexpr int kFramesPerStarBurst = 5;

}  // namespace

void LevelUpBanner::start(Node& layer, Point position) {
    if (!sprite_)
        sprite_.place(assets::sprite("play_levelup"), layer, ZOrder::LevelUpBanner).setPosition(position);
    // The sprite is kept between celebrations, and the last one left it transparent, full-sized
    // and hidden, so all three are set again.
    sprite_->setOpacity(kWhite.a);
    sprite_->setScale(kFirstScale);
    sprite_->setVisible(true);
    enter(State::Growing);
}

void LevelUpBanner::step() {
    switch (state_) {
        case State::Idle:
            break;
        case State::Growing:
            grow();
            break;
        case State::Holding:
            // The old count is compared, so the 102nd step here is the one that moves on.
            if (counter_++ > kHoldLimit) enter(State::Fading);
            break;
        case State::Fading:
            fade();
            break;
        case State::Raining:
            if (counter_++ > GameApp::shared().config().getBonusNetDuration()) enter(State::Finished);
            break;
        case State::Finished:
            sprite_->setVisible(false);
            enter(State::Idle);
            break;
    }
}

bool LevelUpBanner::isNetDue() const {
    // The count is 0 when the rain begins, so the first net falls at once. The interval must not
    // be 0.
    return state_ == State::Raining && counter_ % GameApp::shared().config().getBonusNetInterval() == 0;
}

// The counter stands at 0 while the banner grows, so then it sparkles in every frame.
bool LevelUpBanner::areStarsDue() const {
    return (state_ == State::Growing || state_ == State::Holding) && counter_ % kFramesPerStarBurst == 0;
}

void LevelUpBanner::enter(State state) {
    state_ = state;
    counter_ = 0;
}

void LevelUpBanner::grow() {
    sprite_->setScale(std::min(sprite_->scale() + kGrowStep, 1.0F));
    if (sprite_->scale() >= 1) enter(State::Holding);
}

void LevelUpBanner::fade() {
    // Clamped before the cast, because a negative value would wrap round to nearly opaque. From
    // 255 the fade takes 51 steps.
    sprite_->setOpacity(static_cast<std::uint8_t>(std::max(sprite_->opacity() - kFadeStep, 0)));
    if (sprite_->opacity() == 0) enter(State::Raining);
}

}  // namespace dorvane
