/*
 * Takes one net shot from flight to an opened net that pulses and fades. update hands each frame
 * to the step for the current state, and the steps move on through ChangeState, which also sets up
 * the net when the new state is the open one. Flight ends here at the edge of the play area;
 * opening has to be asked for from outside, through ChangeState. All the steps work on the same
 * sprite, so its scale, anchor and opacity carry over from one state to the next.
 */
#include "Classes/playfield/DVNNormalBullet.h"

#include <algorithm>

#include "Classes/core/Assets.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/MyMath.h"
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/DVNPlayerGun.h"
#include "Classes/playfield/Fade.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

constexpr int kSmallestCollisionRadius = 5;
constexpr int kFramesPerPuff = 7;

// The net's scale: it opens, swells a little further, and then swings between two sizes until it fades.
constexpr float kOpeningStep = 0.2F;
constexpr float kPulseStep = 0.03F;
constexpr float kFirstSwell = 1.1F;
constexpr float kPulseSmallest = 0.85F;
constexpr float kPulseLargest = 1.15F;
constexpr int kPulseFrames = 38;

// Pictures are numbered from 0: level 3 gives 2, and level 12 is first taken as 1 and so gives 0.
int pictureNumber(int level) {
    return validGunLevel(level) - 1;
}

bool effectsAreOn() {
    return GameApp::shared().states().getIsEffect();
}

}  // namespace

DVNNormalBullet::DVNNormalBullet(int level, Point point, Node& layer)
    : DVNBulletObj(level, point, GameApp::shared().config().getNormalBulletSpeed(),
                   assets::frame(format("play_bullet_%d", pictureNumber(level))), layer, ZOrder::Bullet),
      netFrame_(assets::frame(format("play_nets_%d", pictureNumber(level)))) {
    // The bullet's position is its tip.
    sprite().setAnchor({0, 0.5F});
}

void DVNNormalBullet::ShootBullet(Point direction) {
    DVNBulletObj::ShootBullet(direction);
    ChangeState(BULLET_STATE_FLY);
}

void DVNNormalBullet::ChangeState(BULLET_STATE state) {
    // The counter spaces the puffs in flight and also times the pulse, so frames left over from
    // one state must not shorten the next.
    frameCounter_ = 0;
    DVNBulletObj::ChangeState(state);
    if (state == BULLET_STATE_OPEN) openNet();
}

float DVNNormalBullet::getCollisionRadius() const {
    // Levels 1 to 5 share a radius of 5; above that it grows with the level, so level 8 gives 8.
    return static_cast<float>(std::max(kSmallestCollisionRadius, level()));
}

void DVNNormalBullet::openNet() {
    GameApp::shared().sound().playFishNetSound();
    if (gun_ && effectsAreOn()) gun_->addNetEffect(sprite().position());
    sprite().setScale(0);
    sprite().setFrame(netFrame_);
    // The bullet hung from its edge, but the net has to spread evenly around the same point.
    sprite().setAnchor({0.5F, 0.5F});
    pulseTarget_ = kFirstSwell;
}

void DVNNormalBullet::update(float /*dt*/) {
    switch (state()) {
        case BULLET_STATE_READY:
            break;
        case BULLET_STATE_FLY:
            stepFlight();
            break;
        case BULLET_STATE_OPEN:
            stepOpening();
            break;
        case BULLET_STATE_HOLD:
            stepPulse();
            break;
        case BULLET_STATE_FADE:
            if (!fadeOut(sprite())) ChangeState(BULLET_STATE_DEAD);
            break;
        default:
            ChangeState(BULLET_STATE_DEAD);
    }
}

void DVNNormalBullet::stepFlight() {
    advance();
    // The counter comes last in the test, so it stands still while there is no gun or the effects
    // are off.
    if (gun_ && effectsAreOn() && ++frameCounter_ >= kFramesPerPuff) {
        gun_->addMoveEffect(sprite().position(), angle());
        frameCounter_ = 0;
    }
    if (!MyMath::isPointInRect(Config::getGamePlayBoundary(), sprite().position()))
        ChangeState(BULLET_STATE_FADE);
}

void DVNNormalBullet::stepOpening() {
    // From 0 in steps of 0.2, the net is fully open at the fifth update.
    sprite().setScale(sprite().scale() + kOpeningStep);
    if (sprite().scale() >= 1) ChangeState(BULLET_STATE_HOLD);
}

void DVNNormalBullet::stepPulse() {
    const float scale = sprite().scale();
    // Read before the scale changes, because on arrival the comparison could no longer tell which
    // way the net was going.
    const bool swelling = pulseTarget_ > scale;
    // Within one step of the target the clamp returns the target itself, so the equality test
    // below can rely on an exact hit. From 1 the scale goes 1.03, 1.06, 1.09, 1.1 and then turns
    // back towards 0.85.
    sprite().setScale(std::clamp(pulseTarget_, scale - kPulseStep, scale + kPulseStep));
    if (sprite().scale() == pulseTarget_) pulseTarget_ = swelling ? kPulseSmallest : kPulseLargest;

    if (++frameCounter_ >= kPulseFrames) ChangeState(BULLET_STATE_FADE);
}

}  // namespace dorvane
