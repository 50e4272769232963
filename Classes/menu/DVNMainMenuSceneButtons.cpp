// What stands on the home panel: the eight buttons, and the settings panel with its four switches.
#include "Classes/menu/DVNMainMenuScene.h"

#include "Classes/core/Assets.h"
#include "Classes/playscene/DVNPlayScene.h"
#include "Classes/playscene/Screen.h"
#include "Classes/popups/Ui.h"
#include "engine/scene/Director.h"

namespace dorvane {
namespace {

// The probability of an advert before a game. Anything from 1 up makes it certain.
constexpr float kInterstitialChance = 50.0F;

}  // namespace

// ---- The buttons ----

void DVNMainMenuScene::addButtons() {
    // Each button is held by buttons_, which setBtnEnble walks later. The raw pointer returned is
    // to the item itself, so it stays good when the vector grows.
    const auto add = [this](std::string_view frameKey, std::string_view positionKey, auto press) {
        return buttons_.emplace_back(ui::button(frameKey, positionKey, ui::handler(this, press))).get();
    };
    add("btn_rate", "menu_scene_btn_rate", &DVNMainMenuScene::btnRatePress);
    add("btn_achievement", "menu_scene_btn_achievement", &DVNMainMenuScene::btnAchPress);
    MenuItem* btnMore = add("btn_more", "menu_scene_btn_more", &DVNMainMenuScene::btnMorePress);
    add("btn_help", "menu_scene_btn_help", &DVNMainMenuScene::btnHelpPress);
    add("btn_play", "menu_scene_btn_play", &DVNMainMenuScene::btnPlayPress);
    add("btn_stats", "menu_scene_btn_stats", &DVNMainMenuScene::btnStatsPress);
    btnSetting_ = add("btn_setting", "menu_scene_btn_setting", &DVNMainMenuScene::btnSettingPress);
    MenuItem* btnItem = add("btn_blistershop", "menu_scene_btn_item", &DVNMainMenuScene::btnItemPress);
    // Passed without a move, since buttons_ must still hold the items after the menu has them.
    ui::addMenu(*homePanel_, buttons_);

    moreBob_.attach(*btnMore, config_.getMenuBtnMoreWaveRange(), config_.getMenuBtnMoreWaveSpeed());
    shopBob_.attach(*btnItem, config_.getMenuBtnShopWaveRange(), config_.getMenuBtnShopWaveSpeed());
    moreBob_.setBobbing(true);
    shopBob_.setBobbing(true);
}

// Called by setFront, which then switches the settings button alone back on while its panel is in
// front.
void DVNMainMenuScene::setBtnEnble(bool enable) {
    for (const auto& button : buttons_) button->setEnabled(enable);
}

void DVNMainMenuScene::btnRatePress(Object* /*sender*/) {
    ui::playClick();
    app_.openRateUS();
}

void DVNMainMenuScene::btnAchPress(Object* /*sender*/) {
    ui::playClick();
    popupAchScene();
}

void DVNMainMenuScene::btnMorePress(Object* /*sender*/) {
    ui::playClick();
    app_.openMoreGame();
}

void DVNMainMenuScene::btnHelpPress(Object* /*sender*/) {
    ui::playClick();
    popupHelpScene();
}

void DVNMainMenuScene::btnPlayPress(Object* /*sender*/) {
    ui::playClick();
    ui::hideAd("pos_ad_top");
    if (Config::getRandomBool(kInterstitialChance)) app_.showInterAD();

    // Leaving now lets go of the promotion banner, which the play screen's first dialog may already want.
    leaveStage();
    // The atlases are loaded before the play scene is created, and the scene is initialised before
    // the director gets it. No member of the home screen is used after the replacement.
    DVNPlayScene::loadAtlases();
    const auto playScene = DVNPlayScene::create();
    playScene->initWithGameScene();
    Director::get().replaceScene(playScene);
}

void DVNMainMenuScene::btnStatsPress(Object* /*sender*/) {
    ui::playClick();
    popupStatsScene();
}

void DVNMainMenuScene::btnSettingPress(Object* /*sender*/) {
    ui::playClick();
    // The panel's visibility decides, not the fore-layer code. A second press can arrive because
    // setFront leaves this button enabled for FORE_LAYER_SETTING.
    if (settingLayer_->isVisible()) {
        closeSettingLayer();
    } else {
        popupSettingLayer();
    }
}

void DVNMainMenuScene::btnItemPress(Object* /*sender*/) {
    ui::playClick();
    app_.buyChips(kShopPurchase);
}

// ---- The settings panel ----

void DVNMainMenuScene::addSettingLayer() {
    // Kept out of buttons_, so the switches go on working while setFront has the other buttons
    // off.
    std::vector<Ref<MenuItem>> switches;
    const auto add = [&](ui::Switch which, std::string_view positionKey, auto press) {
        return switches.emplace_back(ui::switchButton(which, positionKey, ui::handler(this, press))).get();
    };
    btnMusic_ = add(ui::Switch::Music, "pos_setting_btn_music", &DVNMainMenuScene::btnMusicPress);
    btnSound_ = add(ui::Switch::Sound, "pos_setting_btn_sound", &DVNMainMenuScene::btnSoundPress);
    btnVibration_ =
        add(ui::Switch::Vibration, "pos_setting_btn_vibration", &DVNMainMenuScene::btnVibrationPress);
    btnEffects_ = add(ui::Switch::Effects, "pos_setting_btn_effects", &DVNMainMenuScene::btnEffectsPress);

    // A child of the home panel, which therefore has to exist before this runs; the constructor
    // adds it first.
    settingLayer_ = homePanel_->addChild(make<Layer>());
    settingLayer_->setPosition(assets::position("pos_setting_layer"));
    settingLayer_->setAnchor(ui::kBottomLeft);  // the corner that it grows out of
    settingLayer_->setVisible(false);
    ui::addMenu(*settingLayer_, std::move(switches));
}

void DVNMainMenuScene::popupSettingLayer() {
    setFront(FORE_LAYER_SETTING);
    // Counts as open from here, before it has grown, so a touch or the back key can close it
    // during the animation.
    settingLayer_->setVisible(true);
    settingLayer_->setScale(ui::kShrunkScale);
    settingLayer_->runAction(action::scaleTo(config_.getPopupDlgDuration(), 1));
}

// The settings button, the back key and a touch that no button takes all end here. The panel
// vanishes without shrinking, and the next opening sets the scale afresh.
void DVNMainMenuScene::closeSettingLayer() {
    setFront(FORE_LAYER_NONE);
    SettingLayerFinished();
}

void DVNMainMenuScene::SettingLayerFinished() {
    settingLayer_->setVisible(false);
}

bool DVNMainMenuScene::touchBegan(const Touch& /*touch*/) {
    // While the bonus dialog is up the touch is refused and the panel stays open beneath it, so
    // beneathBonus_ keeps FORE_LAYER_SETTING for when the dialog closes.
    if (!settingLayer_->isVisible() || bonusScene_) return false;
    closeSettingLayer();
    return true;
}

// The sender is ignored: each of the four switch handlers passes its own stored item to
// flipSwitch, and the fore-layer code does not change.
void DVNMainMenuScene::btnMusicPress(Object* /*sender*/) {
    ui::flipSwitch(ui::Switch::Music, *btnMusic_);
}

void DVNMainMenuScene::btnSoundPress(Object* /*sender*/) {
    ui::flipSwitch(ui::Switch::Sound, *btnSound_);
}

void DVNMainMenuScene::btnVibrationPress(Object* /*sender*/) {
    ui::flipSwitch(ui::Switch::Vibration, *btnVibration_);
}

void DVNMainMenuScene::btnEffectsPress(Object* /*sender*/) {
    ui::flipSwitch(ui::Switch::Effects, *btnEffects_);
}

}  // namespace dorvane
