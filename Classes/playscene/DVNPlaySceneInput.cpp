// The player's hands: aiming and firing, the buttons of the two bars, and the missile.
#include "Classes/playscene/DVNPlayScene.h"

#include <cmath>

#include "Classes/core/Assets.h"
#include "Classes/playscene/Screen.h"
#include "Classes/popups/Ui.h"

namespace dorvane {
namespace {

constexpr float kUnfoldSeconds = 0.3F;
constexpr float kFoldSeconds = 0.2F;
constexpr float kTorpedoRiseSeconds = 2.0F;
constexpr float kTorpedoSinkSeconds = 1.2F;

double distanceBetween(Point a, Point b) {
    return std::hypot(double{a.x} - b.x, double{a.y} - b.y);
}

}  // namespace

// ---- Aiming ----

void DVNPlayScene::touchesBegan(std::span<const Touch> touches) {
    handleTouches(touches, GAME_PLAY_INPUT_BEGAN);
}

void DVNPlayScene::touchesMoved(std::span<const Touch> touches) {
    handleTouches(touches, GAME_PLAY_INPUT_MOVED);
}

void DVNPlayScene::touchesEnded(std::span<const Touch> touches) {
    handleTouches(touches, GAME_PLAY_INPUT_ENDED);
}

void DVNPlayScene::handleTouches(std::span<const Touch> touches, GAME_PLAY_INPUT_TYPE type) {
    if (touches.empty()) return;
    if (type == GAME_PLAY_INPUT_BEGAN) ShowGameInfoBtns(false);
    HandleInput(touches.front().location, type);
}

void DVNPlayScene::HandleInput(Point point, GAME_PLAY_INPUT_TYPE type) {
    if (!controlBarShown_ || controlBoxRect_.contains(point)) return;
    if (distanceBetween(gunPivot_, point) <= gunRadius_) return;

    gun_->AimTag(point);
    // A tap on a dialog gets here too until the bar has slid out, and must not order a shot for afterwards.
    if (type == GAME_PLAY_INPUT_ENDED && !isPaused()) gun_->ShootBullet(point);
}

// ---- The bars ----

void DVNPlayScene::ShowControlBar(bool show) {
    // Unfolded, the statistics and achievements buttons stand above the bar, and would stay in sight without
    // it.
    if (!show && gameInfoShown_) ShowGameInfoBtns(false);
    controlBox_->slide(show, [this] { UIControlBarMoveFinish(); });
    topBox_->slide(show);
}

void DVNPlayScene::UIControlBarMoveFinish() {
    controlBarShown_ = controlBox_->isFullyIn();
}

void DVNPlayScene::ShowGameInfoBtns(bool show) {
    btnStats_->stopAllActions();
    btnAch_->stopAllActions();
    if (show) {
        btnStats_->setVisible(true);
        btnAch_->setVisible(true);
        btnStats_->runAction(action::moveTo(kUnfoldSeconds, assets::position("playscene_btn_stats")));
        btnAch_->runAction(action::moveTo(kUnfoldSeconds, assets::position("playscene_btn_ach")));
    } else {
        const Point badge = assets::position("playscene_levelbar");
        btnStats_->runAction(action::moveTo(kFoldSeconds, badge));
        btnAch_->runAction(action::sequence(action::moveTo(kFoldSeconds, badge),
                                            action::call([this] { gameInfoBtnMoveFinished(); })));
    }
    gameInfoShown_ = show;
}

void DVNPlayScene::gameInfoBtnMoveFinished() {
    btnStats_->setVisible(false);
    btnAch_->setVisible(false);
}

// ---- The cannon's buttons, which wrap around between 1 and the best cannon unlocked ----

void DVNPlayScene::btnGunUpPress(Object* /*sender*/) {
    ui::playClick();
    addLamp_.flash();
    const int level = gun_->level();
    gun_->ChangeGun(level < states_.getMaxGunLevel() ? level + 1 : 1, PLAY_GUN_NORMAL);
}

void DVNPlayScene::btnGunDownPress(Object* /*sender*/) {
    ui::playClick();
    minusLamp_.flash();
    const int level = gun_->level();
    gun_->ChangeGun(level > 1 ? level - 1 : states_.getMaxGunLevel(), PLAY_GUN_NORMAL);
}

void DVNPlayScene::showGunButtons(bool show) {
    btnGunUp_->setVisible(show);
    btnGunDown_->setVisible(show);
}

// ---- The missile ----

void DVNPlayScene::UpdateEnergyState(float ratio) {
    if (ratio < 1) {
        missileReady_ = false;
    } else if (!missileReady_ && gun_->type() != PLAY_GUN_MISSILE) {
        armMissile();
    }
    energyBar_->setPercentage(100 * ratio);
}

void DVNPlayScene::armMissile() {
    energySlot_->setFrame(readyFrame_);
    missileReady_ = true;
    // The last torpedo may have been taken before it had finished rising, and so not have come to rest.
    torpedo_->setPosition(torpedoRestPoint());
    torpedo_->setVisible(true);
    torpedo_->runAction(action::moveTo(kTorpedoRiseSeconds, btnMissile_->position()));
    btnMissile_->setVisible(true);
    btnMissile_->setEnabled(true);
}

void DVNPlayScene::btnMissilePress(Object* /*sender*/) {
    if (!missileReady_) return;

    ui::playClick();
    states_.setEnergy(0);
    gun_->ChangeGun(1, PLAY_GUN_MISSILE);
    showGunButtons(false);
    missileReady_ = false;
    energySlot_->setFrame(notReadyFrame_);
    btnMissile_->setVisible(false);
    btnMissile_->setEnabled(false);
    torpedo_->runAction(action::sequence(action::moveTo(kTorpedoSinkSeconds, torpedoRestPoint()),
                                         action::call([this] { HideMissileBtn(); })));
}

void DVNPlayScene::HideMissileBtn() {
    torpedo_->setVisible(false);
}

void DVNPlayScene::MissileLaunched() {
    gun_->ChangeGun(states_.getCurGunLevel(), PLAY_GUN_NORMAL);
    showGunButtons(true);
}

// ---- The other buttons, which stay within reach for a moment while the bars slide away from a dialog ----

bool DVNPlayScene::acceptPress() {
    if (isPaused()) return false;
    ui::playClick();
    return true;
}

void DVNPlayScene::btnGameInfoPress(Object* /*sender*/) {
    if (acceptPress()) ShowGameInfoBtns(!gameInfoShown_);
}

void DVNPlayScene::btnStatsPress(Object* /*sender*/) {
    if (!acceptPress()) return;
    ShowGameInfoBtns(false);
    popupStatsScene();
}

void DVNPlayScene::btnAchPress(Object* /*sender*/) {
    if (!acceptPress()) return;
    ShowGameInfoBtns(false);
    popupAchScene();
}

void DVNPlayScene::btnPausePress(Object* /*sender*/) {
    if (!acceptPress()) return;
    ShowGameInfoBtns(false);
    popupPauseScene();
}

void DVNPlayScene::btnTaskPress(Object* /*sender*/) {
    if (acceptPress()) popupMissionScene();
}

void DVNPlayScene::btnShopPress(Object* /*sender*/) {
    if (acceptPress()) app_.buyChips(kShopPurchase);
}

void DVNPlayScene::btnShopCarPress(Object* /*sender*/) {
    if (acceptPress()) app_.openCoinCar();
}

}  // namespace dorvane
