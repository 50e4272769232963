/*
 * Steps one coin through its states, from popping up to arriving at TakePos. update() lets
 * stepState() move the sprite and choose the next state, then shows the current picture and counts
 * the update. ChangeState() does what belongs to entering a state: it starts the spin, or has
 * planFlight() fix a course that stepFlight() then follows without looking at the target again.
 */
#include "Classes/playfield/DVNCoinObj.h"

#include "Classes/core/GameApp.h"
#include "Classes/core/MyMath.h"
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/Effects.h"
#include "Classes/playfield/Heading.h"

namespace dorvane {
namespace {

constexpr int kPictures = 12;
constexpr FrameRun kSpin{0, kPictures - 1, 0, 2, kForEver};
constexpr float kScale = 0.7F;

constexpr float kRiseSpeedRatio = 0.5F;
constexpr int kRiseFrames = 10;
constexpr int kWaitFrames = 30;
// No coin outstays this in one state, however slow it is.
constexpr int kMostFrames = 2000;

constexpr int kMovesPerPuff = 5;
constexpr BurstSlot kTrailSlot{&PlayFieldHost::rewardPool, 30, ZOrder::Coin};

}  // namespace

DVNCoinObj::DVNCoinObj(COIN_TYPES type, Point point, Node& layer)
    : type_(type),
      frames_(type == COIN_GOLD ? "play_goldcoin" : "play_silvercoin", kPictures),
      layer_(layer) {
    sprite_.place(make<Sprite>(frames_[0]), layer, ZOrder::Coin);
    sprite_->setPosition(point);
    sprite_->setScale(kScale);
}

void DVNCoinObj::setTrail(const ParticleSettings& trail, PlayFieldHost* playScene) {
    trail_ = trail;
    playScene_ = playScene;
}

// The early return keeps a repeated call from restarting the spin or planning the flight anew. A
// value outside the enum becomes DONE, so that the owner removes the coin.
void DVNCoinObj::ChangeState(COIN_STATES state) {
    if (state == state_) return;
    state_ = state >= COIN_STATE_NEW && state <= COIN_STATE_FLY ? state : COIN_STATE_DONE;

    // The coin is built in NEW without passing through here, so its spin starts with RISE, in the
    // first update and before that update reads a frame.
    if (state_ == COIN_STATE_NEW || state_ == COIN_STATE_RISE) animation_.play(kSpin);
    if (state_ == COIN_STATE_FLY) planFlight();
}

void DVNCoinObj::update(float /*dt*/) {
    stepState();
    sprite_->setFrame(frames_[animation_.frame()]);
    if (frameCounter_++ >= kMostFrames) state_ = COIN_STATE_DONE;
    animation_.step();
}

void DVNCoinObj::stepState() {
    switch (state_) {
        case COIN_STATE_NEW:
            ChangeState(COIN_STATE_RISE);
            break;
        case COIN_STATE_RISE:
            sprite_->setPosition(sprite_->position() + Point{0, speed_ * kRiseSpeedRatio});
            moveOnAfter(kRiseFrames, COIN_STATE_WAIT);
            break;
        case COIN_STATE_WAIT:
            moveOnAfter(kWaitFrames, COIN_STATE_FLY);
            break;
        case COIN_STATE_FLY:
            stepFlight();
            break;
        case COIN_STATE_DONE:
            break;
    }
}

// update() adds one after the reset, so a timed state counts from 1 and lasts as many updates as
// it is given. At speed 10 the coin rises 10 times by 5, which is 50 units.
void DVNCoinObj::moveOnAfter(int frames, COIN_STATES next) {
    if (frameCounter_ < frames) return;
    ChangeState(next);
    frameCounter_ = 0;
}

// The speed is a divisor here and must not be 0. For 305 units at speed 10 flySteps_ is 30;
// stepFlight() then makes 31 moves and ends 5 units past the target.
void DVNCoinObj::planFlight() {
    const Point way = TakePos - sprite_->position();
    flyAngle_ = MyMath::getOriginAngle(way);
    flySteps_ = static_cast<int>(MyMath::getVectorLength(way) / speed_);
    velocity_ = MyMath::getVectorBySpeedAndAngle(speed_, flyAngle_);
}

void DVNCoinObj::stepFlight() {
    if (stepCounter_++ > flySteps_) {
        ChangeState(COIN_STATE_DONE);
        return;
    }

    sprite_->setPosition(sprite_->position() + velocity_);
    // The counter is already raised, so the puffs come with the 5th, 10th and 15th move and so on.
    if (stepCounter_ % kMovesPerPuff != 0 || !GameApp::shared().states().getIsEffect()) return;
    trail_.position.value = sprite_->position();
    trail_.angle.value = oppositeHeading(flyAngle_);
    playBurst(playScene_, kTrailSlot, trail_, layer_);
}

}  // namespace dorvane
