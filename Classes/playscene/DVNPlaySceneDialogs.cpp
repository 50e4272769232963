// The dialogs of play. One is open at a time, the game is paused for as long as it is, and the fore-layer
// code names it so that the back key can find it.
#include "Classes/playscene/DVNPlayScene.h"

#include "Classes/playfield/FishKinds.h"
#include "Classes/popups/DVNAchievementScene.h"
#include "Classes/popups/DVNBonusScene.h"
#include "Classes/popups/DVNMermaidScene.h"
#include "Classes/popups/DVNMissionScene.h"
#include "Classes/popups/DVNPauseScene.h"
#include "Classes/popups/DVNStatsScene.h"
#include "Classes/popups/DVNTurntableScene.h"
#include "Classes/popups/DVNUnlockAchScene.h"
#include "Classes/popups/DVNUnlockScene.h"
#include "engine/scene/Director.h"

namespace dorvane {
namespace {

template <class Dialog>
void clickAway(Dialog& dialog) {
    ui::playClick();
    dialog.HideScene();
}

}  // namespace

template <class Dialog, class... Fill>
void DVNPlayScene::openDialog(FORE_LAYER_TYPE code, Dialog*& held, Fill... fill) {
    config_.setForeLayer(code);
    PauseGame();
    ui::openDialog(*this, held, fill...);
    popupOpen_ = true;
}

template <class Dialog>
void DVNPlayScene::closeDialog(Dialog*& held) {
    config_.setForeLayer(FORE_LAYER_PLAYING);
    ui::closeDialog(held);
    popupOpen_ = false;
    StartGame();
}

// ---- Opening ----

void DVNPlayScene::popupPauseScene() {
    openDialog(FORE_LAYER_PAUSE, pauseScene_);
}

void DVNPlayScene::popupStatsScene() {
    openDialog(FORE_LAYER_STATS, statsScene_);
}

void DVNPlayScene::popupAchScene() {
    openDialog(FORE_LAYER_ACHIEVEMENT, achScene_);
}

void DVNPlayScene::popupMissionScene() {
    openDialog(FORE_LAYER_MISSION, missionScene_);
}

void DVNPlayScene::popupBonusScene() {
    if (isPaused()) return;
    openDialog(FORE_LAYER_PLAY_BONUS, bonusScene_, [this](auto& dialog) { dialog.setAmount(offlineBonus_); });
}

void DVNPlayScene::popupUnlockScene(int level) {
    if (isPaused()) return;
    openDialog(FORE_LAYER_UNLOCK, unlockScene_, [level](auto& dialog) { dialog.setUnlockLevel(level); });
}

void DVNPlayScene::popupUnlockAchScene(ACHIEVEMENT_CODES code) {
    if (isPaused()) return;
    openDialog(FORE_LAYER_UNLOCK_ACH, unlockAchScene_, [code](auto& dialog) { dialog.setUnlockAch(code); });
}

void DVNPlayScene::popupMermaidScene(DVNFishMermaid* mermaid) {
    if (isPaused()) return;
    openDialog(FORE_LAYER_MERMAID, mermaidScene_, [mermaid](auto& dialog) { dialog.caughtFish = mermaid; });
}

void DVNPlayScene::popupTurntable() {
    if (isPaused()) return;
    openDialog(FORE_LAYER_TURNTABLE, turntableScene_);
    ui::hideAd();
}

// ---- Closing ----

void DVNPlayScene::closePauseScene() {
    closeDialog(pauseScene_);
    if (!backToMenu_) return;
    ExitScene();
    Director::get().replaceScene(GameApp::makeHomeScreen());
}

void DVNPlayScene::closeStatsScene() {
    closeDialog(statsScene_);
}

void DVNPlayScene::closeAchScene() {
    closeDialog(achScene_);
}

void DVNPlayScene::closeMissionScene() {
    closeDialog(missionScene_);
}

void DVNPlayScene::closeBonusScene() {
    closeDialog(bonusScene_);
}

void DVNPlayScene::closeUnlockScene() {
    closeDialog(unlockScene_);
}

// Until this moment the notice waits at the head of the list, so that a save on the way still counts it.
void DVNPlayScene::closeUnlockAchScene() {
    if (unlockAchScene_ && unlockAchScene_->isRewardPending()) {
        auto& notices = states_.getAchNotifyList();
        if (!notices.empty()) notices.pop_front();
        getRewardMoney(unlockAchScene_->rewardMoney());
    }
    closeDialog(unlockAchScene_);
}

void DVNPlayScene::closeMermaidScene() {
    closeDialog(mermaidScene_);
}

void DVNPlayScene::closeTurntable() {
    closeDialog(turntableScene_);
}

// From here on she is paid for like any other catch.
void DVNPlayScene::sellMermaidFish(DVNFishMermaid* mermaid) {
    mermaid->ChangeState(FISH_STATE_CAUGHT);
    closeMermaidScene();
}

void DVNPlayScene::releaseMermaidFish(DVNFishMermaid* mermaid) {
    app_.sound().playMermaidSound();
    mermaid->setFree();
    closeMermaidScene();
}

// ---- The back key ----

void DVNPlayScene::backKeyPressed() {
    switch (config_.getForeLayer()) {
        case FORE_LAYER_PLAYING:
            return btnPausePress(nullptr);
        case FORE_LAYER_PAUSE:
            return pauseScene_->btnResumePress(nullptr);
        case FORE_LAYER_MERMAID:
            return mermaidScene_->btnReleasePress(nullptr);
        case FORE_LAYER_UNLOCK_ACH:
            // As good as OK, so that the reward is not lost.
            ui::playClick();
            return unlockAchScene_->btnOKPress(nullptr);
        case FORE_LAYER_PLAY_BONUS:
            return clickAway(*bonusScene_);
        case FORE_LAYER_UNLOCK:
            return clickAway(*unlockScene_);
        case FORE_LAYER_STATS:
            return clickAway(*statsScene_);
        case FORE_LAYER_ACHIEVEMENT:
            return clickAway(*achScene_);
        case FORE_LAYER_MISSION:
            return clickAway(*missionScene_);
        default:
            // The prize wheel has to be spun.
            return;
    }
}

}  // namespace dorvane
