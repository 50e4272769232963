/*
 * Takes a shot through charge, flight and blast on two clocks: actions of the sprite time the
 * charge and the blast, while update counts the flight in calls. ShootBullet stores the target and
 * enters LaunchMissile, which comes back through its own action until the delay is spent and then
 * sets the length of the flight. Reaching BULLET_STATE_OPEN starts the explosion, whose last
 * action leads to BULLET_STATE_DEAD. The score gathered meanwhile is cleared by the next
 * ShootBullet, so it has to be reported before that.
 */
#include "Classes/playfield/DVNMissile.h"

#include "Classes/core/AchievementManager.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/MyMath.h"
#include "Classes/core/ResourceManager.h"
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/Effects.h"

namespace dorvane {
namespace {

constexpr std::string_view kLaserKey = "play_bullet_laser";
constexpr int kLaserFrames = 2;
constexpr float kLaserSecondsPerFrame = 0.5F;

constexpr float kChargeSwell = 1.1F;

constexpr int kExplosionFrames = 22;
constexpr float kExplosionSecondsPerFrame = 0.12F;
constexpr float kExplosionGrowSeconds = 0.5F;

}  // namespace

DVNMissile::DVNMissile(Point point, Node& layer)
    : DVNBulletObj(0, point, GameApp::shared().config().getMissileSpeed(),
                   SpriteFrameCache::get().frame(ResourceManager::getAnimationFrameName(kLaserKey, 1)), layer,
                   ZOrder::Missile),
      explodeScale_(GameApp::shared().config().getMissileExplodeScale()) {
    sprite().runAction(action::repeatForever(animateFrames(kLaserKey, kLaserFrames, kLaserSecondsPerFrame)));
}

void DVNMissile::reportScore() const {
    reportAchievement(ACHIEVEMENT_MISSILE_COINS, scoreNum_);
}

void DVNMissile::ShootBullet(Point target) {
    target_ = target;
    // The base class is given a direction, the difference of the two points. The target itself
    // must be stored by now, because with no delay LaunchMissile uses it at once.
    DVNBulletObj::ShootBullet(target - startPoint());
    chargeTime_ = 0;
    scoreNum_ = 0;
    LaunchMissile();
}

// Pulses, and calls itself again, until the launch delay is used up.
void DVNMissile::LaunchMissile() {
    GameApp::shared().sound().playUseMissileSound();

    const float delay = GameApp::shared().config().getMissileLaunchDelay();
    if (chargeTime_ < delay) {
        sprite().runAction(action::sequence(action::scaleTo(delay / 4, kChargeSwell),
                                            action::scaleTo(delay / 4, 1),
                                            action::call([this] { LaunchMissile(); })));
        // A pulse lasts two quarters of the delay, so half is added. With a delay of 1 the calls
        // see 0, 0.5 and 1: two pulses, then the launch, and the sound plays three times.
        chargeTime_ += delay / 2;
        return;
    }

    // Rounds down: 605 units at speed 20 make 30 steps. The counter is compared before it grows,
    // so update advances 31 times, and the last time puts the sprite exactly on the target.
    flightSteps_ = static_cast<int>(MyMath::getVectorLength(target_ - sprite().position()) / speed());
    stepCounter_ = 0;
    chargeTime_ = 0;
    ChangeState(BULLET_STATE_FLY);
}

void DVNMissile::update(float /*dt*/) {
    if (state() < BULLET_STATE_READY || state() > BULLET_STATE_DEAD) ChangeState(BULLET_STATE_DEAD);
    if (state() != BULLET_STATE_FLY) return;

    advance();
    if (stepCounter_++ < flightSteps_) return;
    sprite().setPosition(target_);
    // Must come before the change of state, which starts the explosion's actions on this same
    // sprite. Stopped afterwards, they would never bring the missile to BULLET_STATE_DEAD.
    sprite().stopAllActions();
    ChangeState(BULLET_STATE_OPEN);
}

void DVNMissile::ChangeState(BULLET_STATE state) {
    DVNBulletObj::ChangeState(state);
    if (state == BULLET_STATE_OPEN) explode();
}

void DVNMissile::explode() {
    GameApp::shared().sound().playExplodeSound();
    shakeDevice();
    // Runs beside the frames: the growth is over after 0.5 seconds, the picture after 22 * 0.12 =
    // 2.64.
    sprite().runAction(action::scaleTo(kExplosionGrowSeconds, explodeScale_));
    sprite().runAction(
        action::sequence(animateFrames("play_explode", kExplosionFrames, kExplosionSecondsPerFrame),
                         action::call([this] { MissileExplodeFinshed(); })));
}

void DVNMissile::MissileExplodeFinshed() {
    sprite().setVisible(false);
    sprite().stopAllActions();
    ChangeState(BULLET_STATE_DEAD);
}

}  // namespace dorvane
