// Builds the two bars of the play screen. Within a bar, whatever is added later is drawn on top.
#include "Classes/playscene/DVNPlayScene.h"

#include "Classes/core/Assets.h"
#include "Classes/core/ResourceManager.h"
#include "Classes/core/ZOrder.h"
#include "Classes/popups/Ui.h"

namespace dorvane {
namespace {

// How a counter looks: its number of digits, the cell size of one digit, and the key of the frame
// that holds the digit pictures.
struct CounterStyle {
    int digits;
    int cellWidth;
    int cellHeight;
    std::string_view stripKey;
};

// Shared by the countdown and the level number, so a change here shows in both.
constexpr CounterStyle kSmallCounter{
    .digits = 2, .cellWidth = 13, .cellHeight = 19, .stripKey = "play_level_num"};
constexpr CounterStyle kMoneyCounter{
    .digits = 6, .cellWidth = 17, .cellHeight = 33, .stripKey = "play_shuzi"};
constexpr float kMoneyCharSpace = 0.6F;

constexpr std::uint8_t kBonusTimeOpacity = 75;
constexpr int kTorpedoFrames = 5;
constexpr float kTorpedoFrameSeconds = 0.5F;

// The bar holds the counter as its child. The pointer handed back is for setting numbers later and
// owns nothing.
DVNDigitLabel* addCounter(Node& bar, const CounterStyle& style, std::string_view positionKey) {
    auto* counter = bar.addChild(
        make<DVNDigitLabel>(style.digits, style.cellWidth, style.cellHeight, assets::frame(style.stripKey)));
    counter->setPosition(assets::position(positionKey));
    return counter;
}

ProgressBar* addGauge(Node& bar, std::string_view frameKey, ProgressBar::Fill fill,
                      std::string_view positionKey) {
    auto* gauge = bar.addChild(make<ProgressBar>(assets::frame(frameKey), fill));
    gauge->setPosition(assets::position(positionKey));
    return gauge;
}

}  // namespace

// The order matters beyond drawing. The cannon must exist before addControlMenu asks for its type
// and before linkFishesGroup hands it on, and the closing onSecondsEvent touches the digits,
// gauges and labels of the bar, so it has to come last.
void DVNPlayScene::initWithGameScene() {
    setGameScene(static_cast<GAME_SCENE_TYPE>(states_.getGameScene()));

    addBarPicture();
    addCountdown();
    addMoneyDisplay();
    addGauges();
    addTorpedo();
    addCannon();
    addControlMenu();
    addLevelDigits();
    addChild(controlBox_, ZOrder::ControlBox);

    addTopMenu();
    addChild(topBox_, ZOrder::ControlBox);

    linkFishesGroup();
    listenForTouchSets();
    // Until this is set, update returns at once and touches none of the parts built above.
    ready_ = true;
    // Fills in the countdown and the experience bar without waiting for the first second. The 0
    // spares the advert timer alone: the other steps count a whole second, so play time already
    // grows by 1 here.
    onSecondsEvent(0);
}

// With the lamps and the large countdown, which lie behind it.
void DVNPlayScene::addBarPicture() {
    addLamp_.addTo(*controlBox_, "playscene_controlbox_add_lamp");
    minusLamp_.addTo(*controlBox_, "playscene_controlbox_minus_lamp");

    bonusTimeLabel_ =
        ui::addLabel(*controlBox_, "00:00", "Impact72.fnt", "playscene_label_bonustime", ui::kLeftAligned);
    // stepEmptyPurse shows it once the balance is 0 or less, and showCountdown rewrites its text
    // only while it is visible.
    bonusTimeLabel_->setVisible(false);
    bonusTimeLabel_->setOpacity(kBonusTimeOpacity);

    Sprite* picture = controlBox_->addChild(assets::sprite("play_game_0", "playscene_controlbox_normal"));
    // With this anchor the picture's position is its lower left corner, which is what the
    // rectangle below starts from. HandleInput ignores touches inside that rectangle, so pressing
    // a button does not also aim the cannon.
    picture->setAnchor(ui::kBottomLeft);
    const Point size = assets::position("playscene_controlbox_size");
    controlBoxRect_ = {picture->position().x, picture->position().y, size.x, size.y};
}

void DVNPlayScene::addCountdown() {
    bonusTimer_ = addGauge(*controlBox_, "play_time_2", ProgressBar::Fill::CounterClockwise,
                           "playscene_timer_bonustime");
    // Full until showCountdown sets the share of the interval that is left: 45 seconds of 60 would
    // give 75.
    bonusTimer_->setPercentage(100);
    controlBox_->addChild(assets::sprite("play_time_1", "playscene_timer_bonustime"));
    bonusDigits_ = addCounter(*controlBox_, kSmallCounter, "playscene_num_bonustime");
}

void DVNPlayScene::addMoneyDisplay() {
    controlBox_->addChild(assets::sprite("play_money_frame", "playscene_frame_money"));
    // No number is set here, because stepCounters passes the balance in every frame, with a
    // negative one shown as 0.
    moneyDigits_ = addCounter(*controlBox_, kMoneyCounter, "playscene_num_money");
    moneyDigits_->setCharSpace(kMoneyCharSpace);
}

void DVNPlayScene::addGauges() {
    energyBar_ = addGauge(*controlBox_, "play_ui_slot_02", ProgressBar::Fill::FromLeft,
                          "playscene_progressbar_energy");
    energyBar_->setAnchor(ui::kBottomLeft);

    // Both pictures are looked up once and kept, since armMissile and btnMissilePress swap the
    // slot between them.
    notReadyFrame_ = assets::frame("play_ui_slot_01_2");
    readyFrame_ = assets::frame("play_ui_slot_01_1");
    energySlot_ = controlBox_->addChild(make<Sprite>(notReadyFrame_));
    energySlot_->setPosition(assets::position("playscene_progress_energy"));

    expBar_ = addGauge(*controlBox_, "play_ui_level_02", ProgressBar::Fill::FromBottom, "playscene_levelbar");
}

void DVNPlayScene::addTorpedo() {
    constexpr std::string_view kFrames = "play_gun_torpedo";
    Animation blink = ResourceManager::getAnimationFrames(kFrames, 1, kTorpedoFrames);
    // Five frames of half a second make a round of 2.5 seconds.
    blink.delay = kTorpedoFrameSeconds;
    blink.restoreFrame = true;

    torpedo_ = controlBox_->addChild(Sprite::fromFrame(ResourceManager::getAnimationFrameName(kFrames, 1)));
    // Started here and nowhere else, and it runs on while the torpedo is hidden. The rise and the
    // sinking are added beside it, so a stopAllActions on the torpedo would end the blinking too.
    torpedo_->runAction(action::repeatForever(action::animate(std::move(blink))));
    torpedo_->setPosition(torpedoRestPoint());
    torpedo_->setVisible(false);
}

// The torpedo's place below the missile button, where it waits and to which it sinks after a
// press. With the button at a height of 30 and an offset of 70, it rests at -40.
Point DVNPlayScene::torpedoRestPoint() const {
    return assets::position("playscene_btn_energy") - Point{0, config_.getMissileBtnHideOffsetY()};
}

// Level and type come from the saved state, so a missile that was not fired is on the cannon
// again.
void DVNPlayScene::addCannon() {
    const auto type = static_cast<PLAY_GUN_TYPE>(states_.getCurGunType());
    gun_ = make<DVNPlayerGun>(states_.getCurGunLevel(), type, gunPivot_, *controlBox_, *this);
    gun_->setPlayScene(this);
    // linkFishesGroup gives the fish group this same list, so both work on one set of bullets.
    gun_->setBulletList(&bullets_);
}

void DVNPlayScene::addControlMenu() {
    const auto on = [this](auto press) { return ui::handler(this, press); };
    const auto gunUp =
        ui::selectableButton("play_btn_up", "playscene_controlbox_btn_up", on(&DVNPlayScene::btnGunUpPress));
    const auto gunDown = ui::selectableButton("play_btn_down", "playscene_controlbox_btn_down",
                                              on(&DVNPlayScene::btnGunDownPress));
    const auto pause =
        ui::selectableButton("play_menu", "playscene_controlbox_btn_pause", on(&DVNPlayScene::btnPausePress));
    for (const auto& button : {gunUp, gunDown, pause}) button->setAnchor(ui::kTopLeft);

    // One picture serves for both states, so a press does not change its look. The button is not
    // disabled here; btnMissilePress turns a tap away while missileReady_ is false.
    const auto missile = ui::buttonOf("play_btn_missile", "play_btn_missile", "playscene_btn_energy",
                                      on(&DVNPlayScene::btnMissilePress));
    // The level badge, and the two buttons that it slides out.
    const auto gameInfo =
        ui::button("btn_level_1", "playscene_levelbar", on(&DVNPlayScene::btnGameInfoPress));
    // Both start on the badge. ShowGameInfoBtns moves them to their own places and back.
    const auto stats = ui::button("btn_stats1", "playscene_levelbar", on(&DVNPlayScene::btnStatsPress));
    const auto ach = ui::button("btn_achievement1", "playscene_levelbar", on(&DVNPlayScene::btnAchPress));
    ui::addMenu(*controlBox_, {gunUp, gunDown, pause, missile, gameInfo, stats, ach});

    // The menu keeps the buttons alive once the local references are gone. These plain pointers
    // are for the buttons that are shown, hidden or moved later.
    btnGunUp_ = gunUp.get();
    btnGunDown_ = gunDown.get();
    btnMissile_ = missile.get();
    btnStats_ = stats.get();
    btnAch_ = ach.get();
    btnStats_->setVisible(false);
    btnAch_->setVisible(false);
    // The last game may have ended with the missile still on the cannon.
    showGunButtons(gun_->type() != PLAY_GUN_MISSILE);
}

// Called after addControlMenu, or the badge would cover the number. From here on levelUp keeps it
// current.
void DVNPlayScene::addLevelDigits() {
    levelDigits_ = addCounter(*controlBox_, kSmallCounter, "playscene_num_levelbar");
    levelDigits_->setNumber(states_.getLevel());
}

// The two bobs attached at the end are moved by update; stepEmptyPurse and stepDailyMission decide
// whether they swing.
void DVNPlayScene::addTopMenu() {
    const auto shop = ui::selectableButton("play_btn_shop", "playscene_topbox_btn_shop",
                                           ui::handler(this, &DVNPlayScene::btnShopPress));
    const auto task =
        ui::buttonOf("play_btn_dailymission_normal", "play_btn_dailymission_select",
                     "playscene_topbox_btn_task", ui::handler(this, &DVNPlayScene::btnTaskPress));
    const auto cart = makeCartButton();
    for (const auto& button : {shop, task, cart}) button->setAnchor(ui::kTopLeft);
    ui::addMenu(*topBox_, {shop, task, cart});

    // They set off in opposite directions.
    shopBob_.attach(*shop, config_.getPlayBtnWaveRange(), config_.getPlayBtnWaveSpeed());
    taskBob_.attach(*task, config_.getPlayBtnWaveRange(), -config_.getPlayBtnWaveSpeed());
}

// No host has a coin cart yet, so the button and its count of gifts stay hidden.
Ref<MenuItem> DVNPlayScene::makeCartButton() {
    auto cart = ui::button("btn_shopping_cart", "playscene_btn_shopcar",
                           ui::handler(this, &DVNPlayScene::btnShopCarPress));
    Sprite* gifts = cart->addChild(assets::sprite("number_gifts", "playscene_number_gifts"));
    Label* count = ui::addLabel(*gifts, "0", "Cambria18.fnt", "playscene_number_label", ui::kLeftAligned);
    // Each of the three has its own flag, so showing the cart alone would leave the gifts and
    // their count hidden.
    cart->setVisible(false);
    gifts->setVisible(false);
    count->setVisible(false);
    return cart;
}

// The group borrows the cannon by plain pointer. If gun_ were ever replaced by a new object, this
// would have to run again.
void DVNPlayScene::linkFishesGroup() {
    fishesGroup_->setPlayLayer(this);
    fishesGroup_->setBulletList(&bullets_);
    fishesGroup_->setPlayScene(this);
    fishesGroup_->setGun(gun_.get());
}

}  // namespace dorvane
