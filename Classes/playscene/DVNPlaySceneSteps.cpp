// The play screen's two clocks: what moves in every frame, and the economy that ticks once a second.
#include "Classes/playscene/DVNPlayScene.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Classes/core/AchievementManager.h"
#include "Classes/core/DateTime.h"
#include "Classes/core/MyMath.h"
#include "Classes/playscene/Screen.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

constexpr float kSecondsBetweenInterstitials = 120;
// The countdown ticks aloud when it shows this.
constexpr int kTickSecond = 2;

struct CannonUnlock {
    int cannon;
    int (Config::*unlockLevel)() const;
    void (GameStates::*setUnlocked)(bool);
};

constexpr std::array kCannonUnlocks{
    CannonUnlock{8, &Config::getGun8UnlockLevel, &GameStates::setIsUnlockGun8},
    CannonUnlock{9, &Config::getGun9UnlockLevel, &GameStates::setIsUnlockGun9},
    CannonUnlock{10, &Config::getGun10UnlockLevel, &GameStates::setIsUnlockGun10},
};

float percentOf(int part, int whole) {
    return static_cast<float>(part) * 100 / static_cast<float>(whole);
}

int expForNextLevel(const GameStates& states) {
    return Config::getLevelUpExp(saturatingAdd(states.getLevel(), 1));
}

}  // namespace

void DVNPlayScene::update(float dt) {
    if (!ready_) return;

    addLamp_.update();
    minusLamp_.update();
    bubblePool_.update(dt);
    shotPool_.update(dt);
    rewardPool_.update(dt);
    gun_->update(dt);
    fishesGroup_->update(dt);
    stepCounters(dt);
    shopBob_.update();
    taskBob_.update();
    UpdateEnergyState(static_cast<float>(states_.getEnergy()) / static_cast<float>(config_.getEnergyMax()));
}

void DVNPlayScene::stepCounters(float dt) {
    bonusDigits_->update(dt);
    levelDigits_->update(dt);
    moneyDigits_->setNumber(std::max(states_.getMoney(), 0));
    moneyDigits_->update(dt);
}

// A dialog that opens on the way pauses the game, but this second still runs to its end.
void DVNPlayScene::onSecondsEvent(float dt) {
    if (interstitialTimer_ > 0) interstitialTimer_ -= dt;

    if (const int coins = claimOfflineBonus(config_.getLowMoney())) {
        offlineBonus_ = coins;
        popupBonusScene();
    }

    fishesGroup_->GameLogic();
    stepEmptyPurse();
    stepLowMoneyCountdown();
    stepExperience();
    stepDailyMission();
    stepPlayTime();

    // A notice stays queued until its reward is paid, so one that cannot open now is not lost.
    const auto& notices = states_.getAchNotifyList();
    if (!notices.empty()) popupUnlockAchScene(notices.front().code());
}

// A player who cannot fire is shown the two ways to coins, waiting and buying, and now and then an advert.
void DVNPlayScene::stepEmptyPurse() {
    const bool empty = states_.getMoney() <= 0;
    bonusTimeLabel_->setVisible(empty);
    shopBob_.setBobbing(empty);
    if (empty && interstitialTimer_ <= 0) {
        app_.showInterAD();
        interstitialTimer_ = kSecondsBetweenInterstitials;
    }
}

void DVNPlayScene::stepLowMoneyCountdown() {
    int seconds = config_.getBonusInterval();
    if (states_.getMoney() < config_.getLowMoney()) {
        const int left = saturatingAdd(states_.getBonusTime(), -1);
        if (left > 0) {
            seconds = left;
            if (left == kTickSecond) app_.sound().playTimeTickSound();
        } else {
            app_.sound().playTimeOutSound();
            bonusTimeLabel_->setVisible(false);
            states_.addMoney(config_.getBonusMoney());
        }
    }
    showCountdown(seconds);
    states_.setBonusTime(seconds);
}

void DVNPlayScene::showCountdown(int seconds) {
    bonusDigits_->setNumber(seconds);
    bonusTimer_->setPercentage(percentOf(seconds, config_.getBonusInterval()));
    if (!bonusTimeLabel_->isVisible()) return;
    bonusTimeLabel_->setText(
        format("%02d:%02d", seconds / DateTime::kSecondsPerMinute, seconds % DateTime::kSecondsPerMinute));
}

// One level a second at most; what is left over keeps the bar full until the next.
void DVNPlayScene::stepExperience() {
    const int need = expForNextLevel(states_);
    if (states_.getExp() >= need) levelUp(need);
    expBar_->setPercentage(percentOf(states_.getExp(), expForNextLevel(states_)));
}

void DVNPlayScene::levelUp(int cost) {
    fishesGroup_->PlayLevelUpAnimat();
    const int level = saturatingAdd(states_.getLevel(), 1);
    states_.setLevel(level);
    states_.setExp(saturate(std::int64_t{states_.getExp()} - cost));
    levelDigits_->setNumber(level);
    unlockCannons(level);
    reportAchievement(ACHIEVEMENT_LEVEL, level);
}

// A cannon is the player's even when its dialog finds the screen taken, and before the dialog's save.
void DVNPlayScene::unlockCannons(int level) {
    for (const CannonUnlock& unlock : kCannonUnlocks) {
        if (level < (config_.*unlock.unlockLevel)() || states_.getMaxGunLevel() >= unlock.cannon) continue;
        (states_.*unlock.setUnlocked)(true);
        states_.setMaxGunLevel(unlock.cannon);
        if (!popupOpen_) popupUnlockScene(unlock.cannon);
    }
}

void DVNPlayScene::stepDailyMission() {
    MissionManager::checkIsMissionReset(states_.getMissionResetTime());
    const MISSION_STATES state = states_.getMissionState();
    taskBob_.setBobbing(state == MISSION_STATE_OFFERED || state == MISSION_STATE_REACHED);
}

void DVNPlayScene::stepPlayTime() {
    states_.setTotalGameTime(saturatingAdd(states_.getTotalGameTime(), 1));
    reportAchievement(ACHIEVEMENT_PLAY_TIME, states_.getTotalGameTime());
}

void DVNPlayScene::getRewardMoney(int amount) {
    fishesGroup_->getRewardMoney(amount);
}

}  // namespace dorvane
