/*
 * Lays the prizes out round a wheel, draws one, turns the wheel to it and pays it out. The go
 * button draws the prize before anything moves, so the spin only shows a result that is already
 * fixed. From there control runs through timer and animation callbacks: stepSpin, liftPrize,
 * GetRewards, then either a flight that ends in AddGold or AddEnergy, or the offer from GoToShop.
 * chosenItem_ carries the prize through these steps and points to an item owned by itemArray_,
 * which must therefore keep its items until the dialog ends.
 */
#include "Classes/popups/DVNTurntableScene.h"

#include <cstdint>
#include <iterator>

#include "Classes/core/Assets.h"
#include "Classes/core/DateTime.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/MyMath.h"

namespace dorvane {
namespace {

// The row order fixes a prize's place on the wheel, and the type decides how the value is read:
// free_30 pays 30 coins, while extra_40 holds 0.6, the fraction that is handed to buyChips.
struct Prize {
    std::string_view key;
    TURNTABLE_ITEM_TYPE type;
    float value;
};

// Clockwise from the top.
// clang-format off
constexpr Prize kPrizes[] = {
    {"free_30",  TURNTABLE_ITEM_FREE,  30},
    {"extra_10", TURNTABLE_ITEM_EXTRA, 0.9F},
    {"free_100", TURNTABLE_ITEM_FREE,  100},
    {"free_80",  TURNTABLE_ITEM_FREE,  80},
    {"extra_40", TURNTABLE_ITEM_EXTRA, 0.6F},
    {"pow_10",   TURNTABLE_ITEM_POW,   10},
    {"free_50",  TURNTABLE_ITEM_FREE,  50},
    {"pow_50",   TURNTABLE_ITEM_POW,   50},
    {"extra_20", TURNTABLE_ITEM_EXTRA, 0.8F},
    {"pow_100",  TURNTABLE_ITEM_POW,   100},
};
// clang-format on
constexpr float kPrizeWeight = 1;
// Follows the number of rows, now 360 / 10 = 36 degrees, so an added row moves the others closer
// together by itself.
constexpr float kDegreesPerPrize = 360.0F / std::size(kPrizes);
// The prizes are laid out from 3 o'clock; this brings the first to the top.
constexpr float kBaseRotation = -90;

constexpr int kContainerZ = 1;
// In the container.
constexpr int kPointerZ = 10;
constexpr int kGoButtonZ = 11;
constexpr int kOfferZ = 15;
constexpr int kDrawnPrizeZ = 20;

constexpr float kHoldSeconds = 0.5F;
constexpr float kGlideSeconds = 1.5F;
constexpr float kFlightSeconds = 1;

constexpr Point kCenter{0, 0};
constexpr Point kOfferedPrizePosition{-90, 28};
// On the offer's panel.
constexpr Point kGoToShopPosition{230, 150};
constexpr Point kNoThanksPosition{230, 90};

// The random number is a fraction of 2^31.
std::size_t drawPrize() {
    // Scales the random number to a row index: 2^30 gives 10 * 2^30 >> 31 = 5, which is pow_10,
    // and the largest value, 2^31 - 1, gives 9. The product can exceed 32 bits, hence the 64-bit
    // operand.
    return static_cast<std::size_t>(std::size(kPrizes) * static_cast<std::uint64_t>(Config::nextRandom()) >>
                                    31);
}

// Both the layout and liftPrize take the radius from here; if they differed, the picture would
// jump as it leaves the wheel.
float wheelRadius() {
    return GameApp::shared().config().getTurntableRadius();
}

}  // namespace

DVNTurntableScene::DVNTurntableScene() {
    ui::addBackdrop(*this);
    turntableLayer_ = addChild(make<Layer>(), kContainerZ);
    turntableLayer_->setContentSize({0, 0});
    turntableLayer_->setPosition(assets::position(ui::kScreenCenter));

    turntableSprite_ = turntableLayer_->addChild(assets::sprite("turntable"));
    initTurntableItem();
    pointerSprite_ = turntableLayer_->addChild(assets::sprite("fendle_turntable1"), kPointerZ);
    goItem_ = ui::button("btn_go", kCenter, ui::handler(this, &DVNTurntableScene::btnOKPress));
    goMenu_ = turntableLayer_->addChild(make<Menu>(std::vector{goItem_}), kGoButtonZ);
}

// Each picture is turned so that it stands upright once its prize is at the top. The third prize
// sits at 72 degrees, so its picture is turned by 162 and its stored angle is -72; a wheel
// rotation of -90 - 72 = -162 then cancels the picture's own turn.
void DVNTurntableScene::initTurntableItem() {
    const Point hub = turntableSprite_->contentSize().center();
    float angle = 0;
    for (const Prize& prize : kPrizes) {
        auto item = make<TurntableItem>(prize.type, prize.key, kPrizeWeight, prize.value);
        const Point spoke = MyMath::getVectorBySpeedAndAngle(wheelRadius(), angle);
        item->sprite->setPosition({hub.x + spoke.x, hub.y - spoke.y});
        item->sprite->setRotation(angle - kBaseRotation);
        item->angle = -angle;
        turntableSprite_->addChild(item->sprite);
        itemArray_.push_back(std::move(item));
        angle += kDegreesPerPrize;
    }
    turntableSprite_->setRotation(kBaseRotation);
}

// The timer's callback captures this, so it must not keep running once the dialog has left the
// stage.
void DVNTurntableScene::onExit() {
    spinTimer_.stop();
}

void DVNTurntableScene::PopupScene() {
    ui::show(*turntableLayer_);
}

void DVNTurntableScene::HideScene() {
    ui::hide(*turntableLayer_, [this] { HideSceneFinished(); });
}

// The play scene takes the dialog down in this call, so callers do nothing after it. Without a
// play scene the dialog stays where it is.
void DVNTurntableScene::HideSceneFinished() {
    if (playScene) playScene->closeTurntable();
}

// The button is disabled after the first press and not enabled again, so one dialog gives one
// draw.
void DVNTurntableScene::btnOKPress(Object* /*sender*/) {
    ui::playClick();
    chosenItem_ = itemArray_[drawPrize()].get();
    spin_.emplace(kBaseRotation, chosenItem_->angle);
    spinTimer_.start(this, kStepSeconds, [this](float /*dt*/) { stepSpin(); });
    goItem_->setEnabled(false);
}

// The rotation is applied before the test for the end, so the final position is shown too. The
// timer stops before the lift, which must happen once.
void DVNTurntableScene::stepSpin() {
    spin_->step();
    turntableSprite_->setRotation(spin_->rotation());
    if (!spin_->hasStopped()) return;
    spinTimer_.stop();
    liftPrize();
}

// The picture leaves the wheel exactly where it stood, so nothing is seen to change until it glides.
void DVNTurntableScene::liftPrize() {
    // The item holds its own reference to the picture, which therefore survives the move from the
    // wheel to the container.
    const Ref<Sprite>& picture = chosenItem_->sprite;
    picture->removeFromParent(Cleanup::No);
    picture->setPosition({0, wheelRadius()});
    picture->setRotation(0);
    turntableLayer_->addChild(picture, kDrawnPrizeZ);
    // The scaling step fills the half-second hold, so GetRewards runs 2 seconds after the lift.
    picture->runAction(action::sequence(action::scaleTo(kHoldSeconds, 1),
                                        action::moveTo(kGlideSeconds, kCenter),
                                        action::call([this] { GetRewards(); })));
}

void DVNTurntableScene::GetRewards() {
    // Taken once, before the flight or the offer, so the recorded time is that of the win and not
    // of the later payment.
    wonAt_ = DateTime().time;
    switch (chosenItem_->type) {
        case TURNTABLE_ITEM_FREE:
            flyPrizeTo("playscene_frame_money", &DVNTurntableScene::AddGold);
            break;
        case TURNTABLE_ITEM_POW:
            flyPrizeTo("playscene_progress_energy", &DVNTurntableScene::AddEnergy);
            break;
        case TURNTABLE_ITEM_EXTRA:
            GoToShop();
            break;
    }
}

// Only together with the prize, so that a game that ends while the prize is in flight offers the wheel again.
void DVNTurntableScene::useUpTheDay() const {
    GameApp::shared().states().setLastBonusTime(wonAt_);
}

// The pay method runs when the picture lands, and it also closes the dialog. The picture stays
// visible while the wheel is hidden because liftPrize has made it a child of the container.
void DVNTurntableScene::flyPrizeTo(std::string_view positionKey, void (DVNTurntableScene::*pay)()) {
    turntableSprite_->setVisible(false);
    pointerSprite_->setVisible(false);
    goMenu_->setVisible(false);
    // The picture moves in the container's coordinates, whose origin is the screen centre, so the
    // centre is subtracted from the screen position.
    const Point target = assets::position(positionKey) - assets::position(ui::kScreenCenter);
    chosenItem_->sprite->runAction(
        action::sequence(action::moveTo(kFlightSeconds, target), action::call(std::bind_front(pay, this))));
}

void DVNTurntableScene::AddGold() {
    useUpTheDay();
    GameApp& app = GameApp::shared();
    app.sound().playGetCoinSound();
    app.states().addMoney(static_cast<int>(chosenItem_->value));
    // Closes without the hide animation, since the wheel, pointer and button are already hidden.
    HideSceneFinished();
}

void DVNTurntableScene::AddEnergy() {
    useUpTheDay();
    GameStates& states = GameApp::shared().states();
    // Saturating, so that a large energy count stops at the limit instead of overflowing.
    states.setEnergy(saturatingAdd(states.getEnergy(), static_cast<int>(chosenItem_->value)));
    HideSceneFinished();
}

void DVNTurntableScene::GoToShop() {
    // The offer itself uses up the day, whether it is then accepted or declined.
    useUpTheDay();
    // Loaded only for this kind of prize, and before the panel and buttons that are built next.
    offerAtlas_.emplace("GoToShopScene.plist");
    Sprite* shopPanel = turntableLayer_->addChild(assets::sprite("duihuakuang"), kOfferZ);
    ui::addMenu(*shopPanel, {ui::button("btn_goshop", kGoToShopPosition,
                                        ui::handler(this, &DVNTurntableScene::btnGoToShopPress)),
                             ui::button("btn_nothanks", kNoThanksPosition,
                                        ui::handler(this, &DVNTurntableScene::btnNoThanksPress))});
    chosenItem_->sprite->setPosition(kOfferedPrizePosition);
}

void DVNTurntableScene::btnGoToShopPress(Object* /*sender*/) {
    ui::playClick();
    // The button stays live while the dialog shrinks, and a double tap must not start two purchases.
    if (!std::exchange(offerTaken_, true)) GameApp::shared().buyChips(chosenItem_->value);
    HideScene();
}

void DVNTurntableScene::btnNoThanksPress(Object* /*sender*/) {
    ui::playClick();
    HideScene();
}

}  // namespace dorvane
