// What comes in front of the home screen, and the back key that takes it away again.
#include "Classes/menu/DVNMainMenuScene.h"

#include <utility>

#include "Classes/playscene/Screen.h"
#include "Classes/popups/DVNAchievementScene.h"
#include "Classes/popups/DVNBonusScene.h"
#include "Classes/popups/DVNHelpScene.h"
#include "Classes/popups/DVNRateScene.h"
#include "Classes/popups/DVNStatsScene.h"

namespace dorvane {
namespace {

// The offline bonus tops the coins up to this at most.
constexpr int kOfflineBonusLimit = 200;
constexpr int kLaunchesPerRatePrompt = 5;

}  // namespace

void DVNMainMenuScene::setFront(FORE_LAYER_TYPE front) {
    // A dialog that was already shrinking when the bonus covered it closes underneath.
    if (bonusScene_) {
        beneathBonus_ = front;
        return;
    }
    config_.setForeLayer(front);
    setBtnEnble(front == FORE_LAYER_NONE);
    if (front == FORE_LAYER_SETTING) btnSetting_->setEnabled(true);
}

template <class Dialog>
void DVNMainMenuScene::openDialog(FORE_LAYER_TYPE code, Dialog*& held) {
    setFront(code);
    ui::openDialog(*this, held);
}

template <class Dialog>
void DVNMainMenuScene::closeDialog(Dialog*& held) {
    ui::closeDialog(held);
    setFront(FORE_LAYER_NONE);
}

void DVNMainMenuScene::popupHelpScene() {
    openDialog(FORE_LAYER_HELP, helpScene_);
}

void DVNMainMenuScene::closeHelpScene() {
    closeDialog(helpScene_);
}

void DVNMainMenuScene::popupAchScene() {
    openDialog(FORE_LAYER_ACHIEVEMENT, achScene_);
}

void DVNMainMenuScene::closeAchScene() {
    closeDialog(achScene_);
}

void DVNMainMenuScene::popupStatsScene() {
    openDialog(FORE_LAYER_STATS, statsScene_);
}

void DVNMainMenuScene::closeStatsScene() {
    closeDialog(statsScene_);
}

// ---- The rate prompt ----

// Once in a run at most, and never again after the player has said yes.
void DVNMainMenuScene::promptForRating() {
    const GameStates& states = app_.states();
    if (states.getRateIsShow() || app_.getisShowSkip()) return;
    const int launches = states.getLaunchCount();
    if (launches == 0 || launches % kLaunchesPerRatePrompt != 0) return;

    app_.setisShowSkip(true);
    popupRateScene();
}

void DVNMainMenuScene::popupRateScene() {
    openDialog(FORE_LAYER_RATE, rateScene_);
}

void DVNMainMenuScene::closeRateScene() {
    closeDialog(rateScene_);
}

// ---- The offline bonus ----

void DVNMainMenuScene::grantOfflineBonus() {
    if (const int coins = claimOfflineBonus(kOfflineBonusLimit)) {
        bonusMoney_ = coins;
        popupBonusScene();
    }
}

void DVNMainMenuScene::popupBonusScene() {
    if (!bonusScene_) {
        beneathBonus_ = config_.getForeLayer();
        setFront(FORE_LAYER_MENU_BONUS);
        blockInputBeneathBonus(true);
    }
    ui::openDialog(*this, bonusScene_);
    bonusScene_->setAmount(bonusMoney_);
}

void DVNMainMenuScene::closeBonusScene() {
    ui::closeDialog(bonusScene_);
    blockInputBeneathBonus(false);
    setFront(std::exchange(beneathBonus_, FORE_LAYER_NONE));
}

// Only the promotion banner lies above a dialog.
void DVNMainMenuScene::blockInputBeneathBonus(bool blocked) {
    for (const Ref<Node>& child : children()) {
        if (child->zOrder() <= ZOrder::Dialog) child->setInputBlocked(blocked);
    }
}

// ---- The back key and the exit dialog ----

void DVNMainMenuScene::backKeyPressed() {
    ui::playClick();
    switch (config_.getForeLayer()) {
        case FORE_LAYER_NONE:
            return popupQuitLayer();
        case FORE_LAYER_SETTING:
            return closeSettingLayer();
        case FORE_LAYER_RATE:
            return rateScene_->HideScene();
        case FORE_LAYER_HELP:
            return helpScene_->HideScene();
        case FORE_LAYER_STATS:
            return statsScene_->HideScene();
        case FORE_LAYER_ACHIEVEMENT:
            return achScene_->HideScene();
        case FORE_LAYER_MENU_BONUS:
            return bonusScene_->HideScene();
        default:
            // The exit dialog hears the same press next, and answers it itself.
            return;
    }
}

void DVNMainMenuScene::popupQuitLayer() {
    const auto dialog = make<QuitLayer>();
    dialog->setDelegate(this);
    addChild(dialog, ZOrder::Dialog);
    setFront(FORE_LAYER_QUIT);
}

bool DVNMainMenuScene::quitLayerDidDissmiss(QuitLayer* /*dialog*/) {
    setFront(FORE_LAYER_NONE);
    return true;
}

}  // namespace dorvane
