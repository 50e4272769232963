/*
 * Builds the home screen and keeps its sea alive. The constructor swaps the atlases, then lays out
 * scenery, panel, buttons and banner; entering the stage starts two timers and leaving it stops
 * them. The frame timer grants any offline bonus, moves the two bobbing buttons and steps the
 * fish, while the other counts the seconds to the next school. Shells and fish share one list.
 */
#include "Classes/menu/DVNMainMenuScene.h"

#include "Classes/core/Assets.h"
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/School.h"
#include "Classes/playscene/Screen.h"
#include "Classes/popups/RecommendLayer.h"
#include "Classes/popups/Ui.h"

namespace dorvane {
namespace {

constexpr std::string_view kAdPosition = "pos_ad_top";
// No school comes while the sea holds more fish and shells than this.
constexpr std::size_t kCrowdedSea = 20;

}  // namespace

DVNMainMenuScene::DVNMainMenuScene() {
    replaceAtlases({"MainMenuScene.plist", "PlayBg0.plist"}, {"BonusScene.plist", "BgDeskNormal.plist"});
    scenery_.setGameScene(GAME_SCENE_0,
                          [this](Point position, Node& layer) { addShell(position, layer, fishes_); });

    homePanel_ = addChild(assets::sprite("homepage", ui::kScreenCenter), ZOrder::HomePanel);
    addSettingLayer();
    listenForSingleTouches({.priority = 0, .swallows = true});
    addButtons();

    setFront(FORE_LAYER_NONE);
    // Must follow setFront above: if the prompt opens its dialog, a later FORE_LAYER_NONE would
    // switch the buttons back on beneath it.
    promptForRating();
    addChild(RecommendLayer::sharedRecommendLayer(), ZOrder::Banner);
    ui::showAd(kAdPosition);
    listenForBackKey();
}

DVNMainMenuScene::~DVNMainMenuScene() {
    ui::hideAd(kAdPosition);
}

void DVNMainMenuScene::onEnter() {
    ui::showAd(kAdPosition);
    frameTimer_.start(this, kStepSeconds, [this](float dt) { update(dt); });
    secondsTimer_.start(this, 1.0F, [this](float dt) { onSecondsEvent(dt); });
}

void DVNMainMenuScene::onExit() {
    frameTimer_.stop();
    secondsTimer_.stop();
    ui::detachBanner();
}

void DVNMainMenuScene::update(float dt) {
    grantOfflineBonus();
    moreBob_.update();
    shopBob_.update();
    stepFishes(dt);
}

void DVNMainMenuScene::onSecondsEvent(float /*dt*/) {
    // The count starts at 5, so the first call passes; after the reset, counts 0 to 4 return and
    // the sixth call brings the next school.
    if (secondsCount_++ < kSecondsBetweenSchools) return;
    AddFishes(*this);
    secondsCount_ = 0;
    // The exit dialog hides the advertising banner, and nothing else brings it back.
    if (!app_.getIsAdShow()) ui::showAd(kAdPosition);
}

void DVNMainMenuScene::AddFishes(Node& layer) {
    if (fishes_.size() > kCrowdedSea) return;
    const FishCreateInfo school{.count = static_cast<std::int16_t>(Config::getRandomNumber(3, 7)),
                                .speed = static_cast<float>(Config::getRandomNumber(32, 61))};
    addSchool(FISH_NEMO, school, /*groupNo=*/0, layer, fishes_);
}

// As in play, the first dead fish ends the frame for those behind it.
void DVNMainMenuScene::stepFishes(float dt) {
    for (auto it = fishes_.begin(); it != fishes_.end(); ++it) {
        // Leaves at once, because the iterator must not be used after the list may have changed;
        // one dead fish at most is retired per frame.
        if ((*it)->state() == FISH_STATE_DEAD) return retireDead(it, fishes_);
        (*it)->update(dt);
    }
}

}  // namespace dorvane
