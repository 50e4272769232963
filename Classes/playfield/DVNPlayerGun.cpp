/*
 * Runs the cannon from aim to shot. Each update steps the bullets, then the missile, then the
 * growth of a newly mounted cannon, and after that turns the cannon and serves a waiting request.
 * AimTag and ShootBullet store what the player wants for a later update, while ShootOut fires at
 * once and bypasses the countdown. Coins and the saved cannon live in the shared GameStates, which
 * is how the net cannon can return after a missile.
 */
#include "Classes/playfield/DVNPlayerGun.h"

#include <algorithm>

#include "Classes/core/AchievementManager.h"
#include "Classes/core/Assets.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/MissionManager.h"
#include "Classes/core/MyMath.h"
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/DVNFishesGroup.h"
#include "Classes/playfield/DVNNormalBullet.h"
#include "Classes/playfield/Heading.h"
#include "Classes/playfield/PlayFieldHost.h"
#include "Classes/playfield/StepList.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

// Where the pivot lies in the cannon's picture.
constexpr Point kNetCannonAnchor{0.66F, 0.5F};
constexpr Point kLauncherAnchor{0.57F, 0.5F};
// From the pivot to a net cannon's muzzle.
constexpr Point kBarrel{60, 0};

constexpr float kGrowInStep = 0.05F;
// Of the next countdown, for which the firing picture stays.
constexpr int kFiringFrames = 3;
constexpr int kBubbleParticles = 20;

constexpr float kTorpedoTurnSeconds = 0.1F;
// Thirty degrees in a tenth of a second make a full turn every 1.2 seconds.
constexpr float kTorpedoTurnDegrees = 30;

// The cannons that have to be unlocked have no mission.
void countShotForMission(int level) {
    // Level 3 gives MISSION_USE_GUN_1 + 2, so the codes for levels 1 to 7 have to stay consecutive
    // and in order.
    const int code = MISSION_USE_GUN_1 + level - 1;
    if (code <= MISSION_USE_GUN_7) MissionManager::updateMission(static_cast<MISSION_CODES>(code), 1);
}

// The mission is given the coins of this shot, the achievement its old number plus those coins.
void reportCoinsSpent(int cost) {
    MissionManager::updateMission(MISSION_SPEND_COINS, cost);
    AchievementManager& achievements = AchievementManager::defaultAchievementManager();
    achievements.updateAchNum(ACHIEVEMENT_COINS_SPENT,
                              achievements.getAchCurNum(ACHIEVEMENT_COINS_SPENT) + static_cast<float>(cost));
}

}  // namespace

DVNPlayerGun::DVNPlayerGun(int level, PLAY_GUN_TYPE type, Point pivot, Node& controlBar, Node& playLayer)
    : states_(GameApp::shared().states()),
      pivot_(pivot),
      playLayer_(playLayer),
      shotInterval_(GameApp::shared().config().getNormalGunInterval()) {
    spinningTorpedo_.place(assets::sprite("play_gun_torpedo3", "playscene_controlbox_mframe1"), controlBar,
                           ZOrder::Torpedo);
    stillTorpedo_.place(assets::sprite("play_gun_torpedo4", "playscene_controlbox_mframe2"), controlBar,
                        ZOrder::Torpedo);
    sprite_.place(make<Sprite>(nullptr), controlBar, ZOrder::Cannon).setPosition(pivot);
    // Needs the three sprites placed above. ChangeGun would not do here: level 0 with the normal
    // type equals the members' first values, so it would mount nothing and leave the cannon
    // without a picture.
    mount(level, type);
    InitParticleSys(kBubbleParticles);
}

void DVNPlayerGun::ChangeGun(int level, PLAY_GUN_TYPE type) {
    if (level != level_ || type != type_) mount(level, type);
}

void DVNPlayerGun::mount(int level, PLAY_GUN_TYPE type) {
    type_ = type;
    // type_ has to be set before this, as isMissile reads it. A net cannon's level is forced into
    // 1 to 10 because it picks the pictures and the row of sparks; a missile's is kept as given.
    level_ = isMissile() ? level : validGunLevel(level);
    scale_ = 0;

    // Ends an earlier spin, so that mounting the launcher again does not add a second one to it.
    spinningTorpedo_->stopAllActions();
    spinningTorpedo_->setVisible(isMissile());
    stillTorpedo_->setVisible(isMissile());
    if (isMissile()) {
        mountMissile();
    } else {
        mountNetCannon();
    }

    sprite_->setFrame(normalFrame_);
    sprite_->setScale(scale_);
    sprite_->setRotation(rotationForHeading(angle_));
    // Undoes the hiding in fireMissile.
    sprite_->setVisible(true);
    states_.setCurGunType(type);
}

void DVNPlayerGun::mountNetCannon() {
    normalFrame_ = assets::frame(format("play_gun_%d_normal", level_ - 1));
    selectedFrame_ = assets::frame(format("play_gun_%d_selected", level_ - 1));
    sprite_->setAnchor(kNetCannonAnchor);
    tuneEffects();
    states_.setCurGunLevel(level_);
}

// The saved level is left alone: it is the cannon that comes back after the blast.
void DVNPlayerGun::mountMissile() {
    // With one picture in both roles, the switches in ShootOut and stepPacing do not show on the
    // launcher.
    normalFrame_ = selectedFrame_ = assets::frame("play_gun_laser_selected");
    sprite_->setAnchor(kLauncherAnchor);
    spinningTorpedo_->runAction(
        action::repeatForever(action::rotateBy(kTorpedoTurnSeconds, kTorpedoTurnDegrees)));
    GameApp::shared().sound().playUseMissileSound();
}

// Both forms are kept: a net flies along the cannon's angle, while the missile is sent to the
// point itself.
void DVNPlayerGun::AimTag(Point point) {
    target_ = point;
    targetAngle_ = MyMath::getOriginAngle(point - pivot_);
}

Point DVNPlayerGun::muzzle() const {
    return isMissile() ? pivot_ : pivot_ + MyMath::getVectorRorateBy(kBarrel, angle_);
}

void DVNPlayerGun::update(float dt) {
    // A step that answers false ends the update, so in a frame in which a shot ends the cannon
    // neither turns nor fires.
    if (!stepBullets(dt) || !stepMissile(dt) || !stepGrowIn()) return;

    angle_ = targetAngle_;
    sprite_->setRotation(rotationForHeading(angle_));
    if (shotRequested_) stepPacing();
}

bool DVNPlayerGun::stepBullets(float dt) {
    if (!bullets_) return true;
    if (!stepUntilFinished(*bullets_, dt)) return true;

    ++comboMissCount_;
    reportAchievement(ACHIEVEMENT_MISS_STREAK, comboMissCount_);
    return false;
}

bool DVNPlayerGun::stepMissile(float dt) {
    if (!missile_) return true;
    if (!missile_->isDone()) {
        missile_->update(dt);
        return true;
    }

    // The score is reported while the missile is still held. type_ is still the launcher's at this
    // point, so ChangeGun sees a difference and mounts the saved net cannon, even at an equal
    // level.
    missile_->reportScore();
    missile_ = nullptr;
    ChangeGun(states_.getCurGunLevel(), PLAY_GUN_NORMAL);
    if (playScene_) {
        playScene_->MissileLaunched();
        playScene_->fishesGroup().setMissile(nullptr);
    }
    return false;
}

bool DVNPlayerGun::stepGrowIn() {
    if (scale_ >= 1) return true;
    // Full size takes about 20 updates. The one that reaches it still answers false, so turning
    // and firing begin with the next.
    scale_ = std::min(scale_ + kGrowInStep, 1.0F);
    sprite_->setScale(scale_);
    return false;
}

// The countdown runs only while a shot is wanted, so every shot but the first waits the whole interval.
void DVNPlayerGun::stepPacing() {
    // With an interval of 10, a shot sets the countdown to 10. Once another is wanted, the updates
    // compare 10, 9, 8 and 7, and the 7 brings back the normal picture; the tenth leaves 0 and the
    // eleventh fires.
    if (countdown_ < 1) {
        countdown_ = shotInterval_;
        shotRequested_ = false;
        ShootOut();
    } else if (countdown_-- == shotInterval_ - kFiringFrames) {
        sprite_->setFrame(normalFrame_);
    }
}

void DVNPlayerGun::ShootOut() {
    sprite_->setFrame(selectedFrame_);
    if (isMissile()) {
        fireMissile();
    } else {
        fireNet();
    }
}

void DVNPlayerGun::fireMissile() {
    // The launcher stays mounted until its missile is done, so a request can still arrive in
    // mid-flight; it is dropped here.
    if (missile_) return;

    sprite_->setVisible(false);
    missile_ = make<DVNMissile>(pivot_, playLayer_);
    missile_->ShootBullet(target_);
    if (playScene_) playScene_->fishesGroup().setMissile(missile_);
    // Saved at once, so that leaving in mid-flight does not hand the missile back.
    states_.setCurGunType(PLAY_GUN_NORMAL);
}

void DVNPlayerGun::fireNet() {
    const int money = states_.getMoney();
    const int cost = level_;
    // With 4 coins, a level 7 cannon turns into a level 4 one and fires nothing. The request is
    // used up, so the player has to ask again.
    if (money > 0 && money < cost) {
        ChangeGun(getGunLevelByCostMoney(money), type_);
        return;
    }

    // Even a shot for which there are no coins counts, so a broke player can still finish the mission.
    countShotForMission(level_);
    if (money < cost) {
        StartParticle();
        GameApp::shared().sound().playNoMoneySound();
        return;
    }
    // Tested before any coins are taken, so a cannon without a list charges nothing.
    if (!ENGINE_REQUIRE(bullets_)) return;

    const auto bullet = make<DVNNormalBullet>(level_, muzzle(), playLayer_);
    bullet->setGun(this);
    bullet->ShootBullet(MyMath::getVectorBySpeedAndAngle(100, angle_));
    bullets_->push_back(bullet);
    GameApp::shared().sound().playLaunchSound();
    states_.setMoney(money - cost);
    reportCoinsSpent(cost);
}

}  // namespace dorvane
