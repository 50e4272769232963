#include "Classes/core/GameApp.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "Classes/core/Assets.h"
#include "Classes/core/GameDataMananger.h"
#include "Classes/core/MyMath.h"
#include "Classes/core/Settings.h"
#include "Classes/core/SplashScene.h"
#include "Classes/core/WallClock.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"

namespace dorvane {
namespace {

GameApp* theApp = nullptr;

}  // namespace

GameApp::GameApp(HostActivity& host, HomeScreenMaker homeScreenMaker)
    : host_(host), homeScreenMaker_(std::move(homeScreenMaker)) {
    assert(theApp == nullptr);
    theApp = this;
    setAppID(settings::kAppId);
}

// The last save of a game, and so the last write.
GameApp::~GameApp() {
    if (states_) {
        noteDeparture();
        states_->FlushGameData();
    }
    config_.reset();
    sound_.reset();
    states_.reset();
    theApp = nullptr;
}

GameApp& GameApp::shared() {
    assert(theApp != nullptr);
    return *theApp;
}

Ref<Node> GameApp::makeHomeScreen() {
    return shared().homeScreenMaker_();
}

bool GameApp::launch() {
    config_ = std::make_unique<Config>();
    sound_ = std::make_unique<Sound>();
    states_ =
        std::make_unique<GameStates>(GameDataMananger::sharedGameDataMananger(), config_->getInitMoney());
    departedAt_ = states_->getCloseTime();
    noteReturn();
    states_->setFlushListener(
        [&host = host_](const std::optional<SaveFailure>& failure) { host.gameSaved(failure); });
    AchievementManager::defaultAchievementManager();
    clearRunFlags();
    if (getIsMusicOn()) playBackgroundSound();

    Director::get().pushScene(SplashScene::scene());
    states_->setLaunchCount(saturatingAdd(states_->getLaunchCount(), 1));
    setAd(false, assets::position("pos_ad_top"));
    return true;
}

void GameApp::clearRunFlags() {
    setisNeedUndo(false);
    setisDisplayContinue(false);
    setisShowSkip(false);
    setcurGameEndTime(0);
    setcurGameEndScore(0);
    setcurGameNewRecord(false);
    setPurchaseResult(0);
    setWapGoodsItemNumber(0);
}

void GameApp::enterBackground() {
    // The process may never come back, so the close time has to be in this save.
    noteDeparture();
    resignActive();
    audio().pauseMusic();
    audio().pauseOutput();
}

void GameApp::enterForeground() {
    noteReturn();
    audio().resumeOutput();
    if (wantsMusic()) audio().resumeMusic();
    becomeActive();
}

void GameApp::resignActive() {
    Director::get().pause();
    stopBackgroundSound();
    states_->FlushGameData();
}

void GameApp::becomeActive() {
    Director::get().resume();
    if (wantsMusic()) {
        playBackgroundSound();
    } else {
        stopBackgroundSound();
    }
}

// The close time is put back by the time away that no screen has counted yet, so that a start from this save
// counts that too, and none of the time in the game.
void GameApp::noteDeparture() {
    if (isAway_) return;  // the same absence, reported again
    isAway_ = true;
    if (!config_->getIsOffline()) timeAway_ = 0;
    departedAt_ = wallclock::now();
    states_->setCloseTime(departedAt_ - timeAway_);
    config_->setIsOffline(true);
}

// A departure is dated as the player leaves, so the offline bonus has no period that may put one ahead of the
// clock: one that is ahead was dated by a wrong clock, or the clock has been put back since. It reads as now,
// so that absence has lasted no time and takes none from the others.
void GameApp::noteReturn() {
    if (!isAway_) return;
    isAway_ = false;
    timeAway_ += std::max<TimeStamp>(wallclock::now() - departedAt_, 0);
}

TimeStamp GameApp::countTimeAway() {
    if (!config_->getIsOffline()) return 0;
    config_->setIsOffline(false);
    // So that a save made from here on cannot pay the absence again.
    states_->setCloseTime(wallclock::now());
    return std::exchange(timeAway_, 0);
}

bool GameApp::wantsMusic() const {
    return states_->getIsPlayBgMusic() && getIsMusicOn();
}

void GameApp::purchaseFinished(int coins) {
    const bool paid = coins >= 0;
    if (paid) {
        states_->addMoney(coins);
        states_->FlushGameData();
    }
    setPurchaseResult(paid ? 1 : 0);
}

void GameApp::setIsMusicOn(bool on) {
    states_->setIsMusic(on);
    if (on) {
        playBackgroundSound();
    } else {
        stopBackgroundSound();
    }
}

void GameApp::setIsSoundOn(bool on) {
    states_->setIsSound(on);
    if (!on) sound_->stopSoundEffect();
}

void GameApp::playBackgroundSound() {
    sound_->playSoundBackground();
    states_->setIsPlayBgMusic(true);
}

void GameApp::pauseBackgroundSound() {
    sound_->pauseSoundBackground();
    states_->setIsPlayBgMusic(false);
}

void GameApp::stopBackgroundSound() {
    sound_->stopSoundBackground();
}

}  // namespace dorvane
