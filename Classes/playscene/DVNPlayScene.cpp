#include "Classes/playscene/DVNPlayScene.h"

#include "Classes/core/Assets.h"
#include "Classes/core/DateTime.h"
#include "Classes/playscene/Screen.h"
#include "Classes/popups/Ui.h"
#include "engine/scene/Director.h"

namespace dorvane {
namespace {

bool isToday(TimeStamp moment) {
    const std::tm then = DateTime(moment).local;
    const std::tm now = DateTime().local;
    return then.tm_year == now.tm_year && then.tm_yday == now.tm_yday;
}

// A spin further ahead than a day was dated by a clock that was wrong. It reads as now, so that it is
// today's, and is dated so, so that tomorrow brings the wheel again and not that clock's day.
void mendLastSpin(GameStates& states) {
    const TimeStamp now = DateTime().time;
    if (states.getLastBonusTime() > now + DateTime::kSecondsPerDay) states.setLastBonusTime(now);
}

}  // namespace

// Nearly every game is paused at some time, and the backdrop is every dialog's; the other dialogs may never
// show.
void DVNPlayScene::loadAtlases() {
    replaceAtlases({"PlayPage.plist", "Fishs.plist", "PauseScene.plist", "BgDeskNormal.plist"},
                   {"BonusScene.plist", "MermaidScene.plist", "TaskScene.plist", "UnlockScene.plist"});
}

DVNPlayScene::DVNPlayScene()
    : fishesGroup_(make<DVNFishesGroup>()),
      controlBox_(make<SlidingBox>("playscene_controlbox_hide", "playscene_controlbox_normal",
                                   config_.getCtlBoxMoveTime())),
      gunPivot_(assets::position("playscene_controlbox_gun")),
      gunRadius_(config_.getGunRoundRadius()),
      topBox_(
          make<SlidingBox>("playscene_topbox_hide", "playscene_topbox_normal", config_.getCtlBoxMoveTime())) {
    listenForBackKey();
    config_.setForeLayer(FORE_LAYER_PLAYING);
    ui::hideAd();
    app_.getGoodsItemNumber();
}

DVNPlayScene::~DVNPlayScene() {
    ui::hideAd();
    Director::purgeCachedData();
}

void DVNPlayScene::onEnter() {
    states_.setDebtor(fishesGroup_.get());
    frameTimer_.start(this, kStepSeconds, [this](float dt) { update(dt); });
    secondsTimer_.start(this, 1.0F, [this](float dt) { onSecondsEvent(dt); });
    // A dialog that the construction has opened keeps the bars out until it closes.
    if (!isPaused()) ShowControlBar(true);
    ui::hideAd();
    mendLastSpin(states_);
    if (!isToday(states_.getLastBonusTime())) popupTurntable();
    app_.setAutoLockScreenEnable(false);
}

// The scene leaves the stage only for good: what the sea still owes is paid now, whether the player goes
// home or the game ends. The end of the game saves once, after every scene has gone.
void DVNPlayScene::onExit() {
    stopClocks();
    fishesGroup_->settleUp();
    states_.setDebtor(nullptr);
    if (!Director::get().hasEnded()) states_.FlushGameData();
    app_.setAutoLockScreenEnable(true);
}

void DVNPlayScene::stopClocks() {
    frameTimer_.stop();
    secondsTimer_.stop();
}

void DVNPlayScene::ExitScene() {
    stopClocks();
    ShowControlBar(false);
    states_.FlushGameData();
    DVNFishesGroup::ReloadFishesTexture();
    removeAllChildren();
}

void DVNPlayScene::PauseGame() {
    states_.FlushGameData();
    pause();
    fishesGroup_->PauseGame();
    scenery_.pause();
    ShowControlBar(false);
}

void DVNPlayScene::StartGame() {
    resume();
    fishesGroup_->ResumeGame();
    scenery_.resume();
    ShowControlBar(true);
}

void DVNPlayScene::setGameScene(GAME_SCENE_TYPE type) {
    scenery_.setGameScene(type,
                          [this](Point position, Node& layer) { fishesGroup_->AddShell(position, layer); });
    // The second that opens the bonus dialog may also be the one that changes the sea.
    if (isPaused()) scenery_.pause();
}

}  // namespace dorvane
