// What the player gets: coins, experience and energy for a catch, and free nets for a new level.
#include <algorithm>

#include "Classes/core/GameApp.h"
#include "Classes/core/MyMath.h"
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/DVNFishesGroup.h"
#include "Classes/playfield/DVNNormalBullet.h"
#include "Classes/playfield/Effects.h"

namespace dorvane {
namespace {

constexpr int kGoldCoinWorth = 10;
constexpr int kBonusNetLevel = 6;
constexpr int kStarBursts = 5;
constexpr BurstSlot kStarSlot{&PlayFieldHost::rewardPool, 30, ZOrder::Coin};

// Drops the fraction: 3 at a ratio of 1.5 gives 4.
int scaled(int amount, float ratio) {
    return static_cast<int>(static_cast<float>(amount) * ratio);
}

// A whole number from 0 to the limit, both included.
float randomUpTo(float limit) {
    // The upper bound of getRandomNumber is excluded, hence the 1 added to the limit.
    return static_cast<float>(Config::getRandomNumber(0, static_cast<int>(limit + 1)));
}

}  // namespace

void DVNFishesGroup::payFor(const DVNFishObj& fish) {
    credit(fish);
    AddCoinsAnimat(fish.getScore(), fish.sprite().position());
}

// Books the catch without showing it, so settleUp can use it alone. The ratios touch experience
// and energy, while the money is the plain score. The sums saturate rather than overflow.
void DVNFishesGroup::credit(const DVNFishObj& fish) {
    const int exp = scaled(fish.getExp(), config_.getGlobalExpRatio());
    const int energy = scaled(fish.getEnergy(), config_.getGlobalEnergyRatio());

    states_.setExp(saturatingAdd(states_.getExp(), exp));
    states_.setEnergy(saturatingAdd(states_.getEnergy(), energy));
    states_.setTotalFishNum(saturatingAdd(states_.getTotalFishNum(), 1));
    states_.setExperience(saturatingAdd(states_.getExperience(), exp));
    states_.earn(fish.getScore());
}

void DVNFishesGroup::getRewardMoney(int money) {
    states_.earn(money);
    AddCoinsAnimat(money, screenCentre_);
}

// Books what is owed without coins or labels and leaves the fish in the list.
void DVNFishesGroup::settleUp() {
    for (const Ref<DVNFishObj>& fish : fishes_) {
        fish->countAnswer();
        if (fish->awaitsPayment()) credit(*fish);
    }
    if (missile_) missile_->reportScore();
}

// For a fish about to be erased, whose payment would be lost with it. The answer is counted before
// the question of payment, as in settleUp.
void DVNFishesGroup::payIfOwed(DVNFishObj& fish) {
    fish.countAnswer();
    if (fish.awaitsPayment()) payFor(fish);
}

// A row of coins that steps down to the right: one gold for every ten, or, below ten, one silver for each.
void DVNFishesGroup::AddCoinsAnimat(int money, Point point) {
    GameApp::shared().sound().playGetCoinSound();

    const Point padding{config_.getCoinListPaddingX(), config_.getCoinListPaddingY()};
    const bool isGold = money >= kGoldCoinWorth;
    // 47 gives four gold coins and 7 gives seven silver ones. The remainder gets no coin, but the
    // label shows the full sum.
    const int count = isGold ? money / kGoldCoinWorth : money;
    const Point half = padding * static_cast<float>(count) * 0.5F;
    // Keeps the row between the screen's sides. A row wider than the screen makes the two limits
    // cross, which std::clamp does not allow; here the right-hand limit wins.
    point.x = std::min(std::max(point.x, half.x), Config::kDesignSize.width - half.x);

    for (int i = 0; i < count; ++i) {
        const Point along = padding * static_cast<float>(i);
        const Point place = point - half + Point{along.x, -along.y};
        coins_.emplace_back(make<DVNCoinObj>(isGold ? COIN_GOLD : COIN_SILVER, place, *playLayer_))
            ->setTrail(isGold ? goldTrail_ : silverTrail_, playScene_);
    }
    scoreLabels_.emplace_back(make<DVNScoreObj>(point + Point{half.x, 0}, *playLayer_))->setNumber(money);
}

void DVNFishesGroup::PlayLevelUpAnimat() {
    banner_.start(*playLayer_, screenCentre_);
}

void DVNFishesGroup::stepBanner() {
    // The net is asked for before the banner steps and the stars after it, so each sees a
    // different moment of the banner.
    if (banner_.isNetDue()) dropBonusNet();
    banner_.step();
    if (banner_.areStarsDue() && states_.getIsEffect()) burstStars();
}

// The net joins the cannon's own, and counts for missions and achievements as they do.
void DVNFishesGroup::dropBonusNet() {
    const Point place{randomUpTo(config_.getbackWidth()), randomUpTo(config_.getbackHeight())};

    const auto net = make<DVNNormalBullet>(kBonusNetLevel, place, *playLayer_);
    net->setGun(gun_);
    // BulletExplode opens the net on the spot, with no flight. It also judges the streak, so a
    // bonus net worth less than 5 ends it.
    bullets_->push_back(net);
    BulletExplode(net.get());
}

void DVNFishesGroup::burstStars() {
    const Sprite& banner = *banner_.sprite();
    const float width = banner.contentSize().width * banner.scale();
    const Point leftEnd = banner.position() - Point{width / 2, 0};

    for (int i = 0; i < kStarBursts; ++i) {
        // Puts each burst in the middle of its fifth: a banner 500 wide gets them 50, 150, 250,
        // 350 and 450 from its left end. The one shared effect is moved before each burst.
        levelUpStars_.position.value =
            leftEnd + Point{width / kStarBursts * (static_cast<float>(i) + 0.5F), 0};
        playBurst(playScene_, kStarSlot, levelUpStars_, *playLayer_);
    }
}

}  // namespace dorvane
