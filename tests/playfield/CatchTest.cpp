/*
 * Follows coins from a catch to their display. A shot or a net changes a fish's state, the fish
 * fades, and its worth is paid when the sea drops it from its list, so the checks depend on how
 * many steps were taken before them. The later tests take the parts of the display singly: the row
 * of coins, the score label, the rolling digits and the banner of a new level, whose nets cost
 * nothing.
 */
#include <limits>

#include "Classes/core/Assets.h"
#include "Classes/playfield/DVNDigitLabel.h"
#include "tests/playfield/FieldTest.h"

namespace dorvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Catch = FieldTest;

TEST_F(Catch, ABulletOpensOnTheFirstFishItTouchesAndTheCatchIsPaidOnceItHasFaded) {
    // With a ratio of 2.9 the catch gives 2 energy below, so the fraction is dropped and not
    // rounded.
    config().setGlobalEnergyRatio(2.9F);
    MissionManager::startMission(MISSION_EARN_COINS);
    const int money = states().getMoney();
    DVNFishObj& fish = placeFish(FISH_CLOWN);
    const DVNNormalBullet& shot = field->addShot(10, {400, 100}, {0, 1});

    stepsIn(shot, BULLET_STATE_FLY);
    EXPECT_EQ(shot.state(), BULLET_STATE_OPEN);
    EXPECT_THAT(shot.getCollisionRC(), isAt(400, 228, 8));
    EXPECT_EQ(fish.state(), FISH_STATE_CAUGHT);
    // Being caught does not pay yet. The 2 coins come when the fish has faded and left the list.
    EXPECT_EQ(states().getMoney(), money);

    stepsWhile([&] { return !sea().fishes().empty(); });
    EXPECT_EQ(states().getMoney(), money + 2);
    EXPECT_EQ(states().getExp(), 1);
    EXPECT_EQ(states().getExperience(), 1);
    EXPECT_EQ(states().getEnergy(), 2);
    EXPECT_EQ(states().getTotalFishNum(), 1);
    EXPECT_EQ(achievement(ACHIEVEMENT_COINS_EARNED), 2);
    EXPECT_EQ(missionProgress(), 2);
    EXPECT_THAT(takeEffects(), ElementsAre("sound_fishnet", "sound_huodejinbi"));
}

TEST_F(Catch, ANetReportsItsHaulAndOnlyGoodNetsKeepTheStreak) {
    MissionManager::startMission(MISSION_OPEN_NETS);
    const auto netOver = [this](std::initializer_list<int> kinds) {
        for (const int kind : kinds) placeFish(kind);
        castNet(10);
    };
    gun().setComboMissCount(9);
    netOver({FISH_NEMO, FISH_NEMO, FISH_CLOWN, FISH_NEMO});
    EXPECT_EQ(achievement(ACHIEVEMENT_FISH_IN_NET), 4);
    EXPECT_EQ(achievement(ACHIEVEMENT_KINDS_IN_NET), 2);
    EXPECT_EQ(gun().getComboMissCount(), 0);

    // Two clownfish are worth 2 coins each, 4 together, which is too little. The best streak stays
    // at 1 until two good nets follow each other.
    netOver({FISH_CLOWN, FISH_CLOWN});
    netOver({FISH_CLOWN, FISH_CLOWN, FISH_NEMO});
    EXPECT_EQ(achievement(ACHIEVEMENT_CATCH_STREAK), 1) << "four coins break the streak";
    netOver({FISH_CLOWN, FISH_CLOWN, FISH_NEMO});
    EXPECT_EQ(achievement(ACHIEVEMENT_CATCH_STREAK), 2);
    netOver({});
    EXPECT_EQ(missionProgress(), 5);
}

TEST_F(Catch, ANetThatMissesCanSetAFishStruggling) {
    // No net takes a hiding turtle, so every one of these misses.
    DVNFishObj& turtle = placeFish(FISH_TURTLE);
    turtle.ChangeState(FISH_STATE_STRUGGLE);
    for (int net = 0; net < 500; ++net) castNet(10);
    EXPECT_EQ(turtle.state(), FISH_STATE_STRUGGLE);
    // About 9 in 100 of the misses make it struggle, so 500 nets give some 45. The margin of 20
    // allows for chance.
    EXPECT_NEAR(turtle.struggleCount(), 45, 20);
}

TEST_F(Catch, ADeadFishUsesUpTheFrame) {
    for (int i = 0; i < 2; ++i) placeFish(FISH_BLUE).ChangeState(FISH_STATE_CAUGHT);
    DVNFishObj& behind = placeFish(FISH_BLUE);
    ASSERT_TRUE(stepUntil([&] { return sea().fishes().front()->state() == FISH_STATE_DEAD; }));

    behind.setTargetSpeed(10);
    sea().PlayLevelUpAnimat();
    // Each blue fish pays 4. While a dead one is being dealt with, the step ends before the other
    // fish and the banner move, so the speed stays 0 and the scale 0.2 until both are gone.
    for (const int paid : {4, 8}) {
        step();
        EXPECT_EQ(states().getTotalScore(), paid);
        EXPECT_EQ(behind.speed(), 0);
        EXPECT_FLOAT_EQ(sea().levelUpBanner().sprite()->scale(), 0.2F);
    }
    step();
    EXPECT_EQ(behind.speed(), 10);
}

class Mermaid : public FieldTest {
protected:
    Mermaid() {
        mermaid.setTargetSpeed(30);
        step();
        // Set before she is caught, so that her dialog is held back. The loop relies on the order
        // of the states, in which those up to FISH_STATE_STRUGGLE come before being caught.
        field->popupOpen = true;
        while (mermaid.state() <= FISH_STATE_STRUGGLE) castNet(10);
    }

    DVNFishMermaid& mermaid = static_cast<DVNFishMermaid&>(placeFish(FISH_MERMAID));
};

TEST_F(Mermaid, WaitsForHerDialogAndPaysOnlyWhenSold) {
    EXPECT_EQ(states().getMermaidNum(), 1);
    EXPECT_EQ(stepsIn(mermaid, FISH_STATE_MERMAID_CAUGHT), 33);
    step(200);
    EXPECT_THAT(field->offeredMermaids, IsEmpty());
    field->popupOpen = false;
    step();
    EXPECT_THAT(field->offeredMermaids, ElementsAre(&mermaid));
    EXPECT_EQ(states().getTotalScore(), 0);

    mermaid.ChangeState(FISH_STATE_CAUGHT);
    stepsWhile([&] { return !sea().fishes().empty(); });
    EXPECT_EQ(states().getTotalScore(), 200);
    EXPECT_EQ(states().getExp(), 0);
}

TEST_F(Mermaid, OnceFreeSwimsTwiceAsFastAndIsNeverCaughtAgain) {
    stepsIn(mermaid, FISH_STATE_MERMAID_CAUGHT);
    mermaid.setFree();
    step();
    EXPECT_EQ(mermaid.speed(), 60);

    gun().setComboMissCount(9);
    while (gun().getComboMissCount() != 0) castNet(10);
    const auto blast = make<DVNMissile>(kCentre, *field);
    sea().setMissile(blast);
    blast->ChangeState(BULLET_STATE_OPEN);
    step(60);
    EXPECT_LE(mermaid.state(), FISH_STATE_STRUGGLE);
    EXPECT_EQ(blast->getScoreNum(), 0);
}

using Payout = FieldTest;

TEST_F(Payout, ShowsARowOfCoinsThatStaysOnTheScreen) {
    struct Case {
        int money;
        float x;
        std::size_t coins;
        COIN_TYPES type;
        Point first, last;
        float labelX;
    };
    for (const auto& [money, x, coins, type, first, last, labelX] : {
             // Amounts under 10 give a silver coin for each unit, these larger ones a gold coin
             // for each full ten, so 25 gives 2. For n coins at height 300 the row starts at 300 -
             // 2.5n and drops 5 a coin, with the coins 40 apart.
             Case{25, 400, 2, COIN_GOLD, {360, 295}, {400, 290}, 440},
             Case{9, 790, 9, COIN_SILVER, {440, 277.5F}, {760, 237.5F}, 800},
             Case{3, 10, 3, COIN_SILVER, {0, 292.5F}, {80, 282.5F}, 120},
             Case{200, 100, 20, COIN_GOLD, {0, 250}, {760, 155}, 800},
             Case{300, 100, 30, COIN_GOLD, {-400, 225}, {760, 80}, 800},
         }) {
        SCOPED_TRACE(money);
        sea().AddCoinsAnimat(money, {x, 300});
        ASSERT_THAT(sea().coins(), SizeIs(coins));
        EXPECT_EQ(sea().coins().back()->type(), type);
        // The row starts 20 to the left of x for each coin and is then shifted to lie between 0
        // and 760. Thirty coins span 1160, which does not fit, so the right end is kept and the
        // left one goes to -400.
        EXPECT_EQ(sea().coins().front()->sprite().position(), first);
        EXPECT_EQ(sea().coins().back()->sprite().position(), last);
        EXPECT_THAT(sea().scoreLabels().back()->container().position(), isAt(labelX, 300));
        ASSERT_TRUE(stepUntil([&] { return sea().coins().empty() && sea().scoreLabels().empty(); }));
    }
}

TEST_F(Payout, ARewardAddsCoinsAndNothingElse) {
    const int money = states().getMoney();
    sea().getRewardMoney(100);
    EXPECT_EQ(states().getMoney(), money + 100);
    EXPECT_EQ(achievement(ACHIEVEMENT_COINS_EARNED), 100);
    EXPECT_EQ(states().getTotalFishNum() + states().getExp() + states().getEnergy(), 0);
}

TEST_F(Payout, CountersThatAreFullStayFull) {
    // Adding to a full int would overflow, so a counter has to stop at its maximum. The three
    // kinds are there because each has a counter of its own.
    constexpr int kFull = std::numeric_limits<int>::max();
    for (const auto set :
         {&GameStates::setMoney, &GameStates::setExp, &GameStates::setEnergy, &GameStates::setExperience,
          &GameStates::setTotalScore, &GameStates::setTotalFishNum, &GameStates::setSkateNum,
          &GameStates::setWhaleNum, &GameStates::setMermaidNum}) {
        (states().*set)(kFull);
    }
    placeFish(FISH_MERMAID).ChangeState(FISH_STATE_MERMAID_CAUGHT);
    placeFish(FISH_SKATE);
    placeFish(FISH_WHALE);
    for (const auto& fish : sea().fishes()) fish->ChangeState(FISH_STATE_CAUGHT);
    ASSERT_TRUE(stepUntil([&] { return sea().fishes().empty(); }));

    const GameStates& after = states();
    EXPECT_THAT((std::vector{after.getMoney(), after.getExp(), after.getEnergy(), after.getExperience(),
                             after.getTotalScore(), after.getTotalFishNum(), after.getSkateNum(),
                             after.getWhaleNum(), after.getMermaidNum()}),
                testing::Each(kFull));
}

TEST_F(Payout, ACoinRisesWaitsAndFliesJustPastTheCounter) {
    const Point counter = assets::position("playscene_frame_money");
    for (const bool effects : {false, true}) {
        states().setIsEffect(effects);
        // A row of one starts 20 to the left and 2.5 lower, so the coin begins right above the
        // counter, 45 up. Ten steps of rising by 5 bring it to 95.
        sea().AddCoinsAnimat(1, {counter.x + 20, counter.y + 47.5F});
        const Ref<DVNCoinObj> coin = sea().coins().back();

        EXPECT_EQ(stepsIn(*coin, COIN_STATE_NEW), 1);
        EXPECT_EQ(stepsIn(*coin, COIN_STATE_RISE), 10);
        EXPECT_THAT(coin->sprite().position(), isAt(counter.x, counter.y + 95));
        EXPECT_EQ(stepsIn(*coin, COIN_STATE_WAIT), 30);
        EXPECT_EQ(stepsIn(*coin, COIN_STATE_FLY), 11);
        EXPECT_THAT(coin->sprite().position(), isAt(counter.x, counter.y - 5));
        EXPECT_THAT(field->stars.units(), SizeIs(effects ? 2 : 0));
        step();
    }
}

TEST_F(Payout, AScoreLabelSpellsTheAmountAndRises) {
    sea().AddCoinsAnimat(125, kCentre);
    const DVNScoreObj& label = *sea().scoreLabels().back();
    std::vector<Point> cellsAndPlaces;
    for (const auto& child : label.container().children()) {
        // Divided by the width of 29, the window gives the cell of the texture and the position
        // gives the place. Cell 10 comes after the ten digits and leads the amount, and the last
        // digit sits one place left of the origin.
        cellsAndPlaces.push_back({static_cast<Sprite&>(*child).window().x / 29, child->position().x / 29});
    }
    EXPECT_THAT(cellsAndPlaces, ElementsAre(isAt(10, -4), isAt(1, -3), isAt(2, -2), isAt(5, -1)));

    EXPECT_EQ(stepsWhile([&] { return !label.isDone(); }), 51);
    EXPECT_EQ(label.container().position().y, kCentre.y + 75);
}

class Digits : public FieldTest {
protected:
    static constexpr int kCell = 33;

    // The window slides along a strip of digits, so y / 33 is the digit shown. Place 0 is the
    // units.
    float offsetOf(int place) const { return static_cast<Sprite&>(*label.children()[place]).window().y; }

    DVNDigitLabel label{3, 17, kCell, assets::frame("play_shuzi")};
};

TEST_F(Digits, RollTheShorterWayRound) {
    label.setCharSpace(1);
    EXPECT_THAT(label.children()[2]->position(), isAt(-36, 0));
    label.setNumber(1);
    while (label.isRolling()) label.update(0);

    label.setNumber(509);
    label.update(0);
    // From 1 to 9 it is two digits down through 0 but eight up, so the units first drop below one
    // cell and then come round past 9. The tens stay at 0, and the hundreds roll up towards 5.
    EXPECT_LT(offsetOf(0), kCell);
    EXPECT_EQ(offsetOf(1), 0);
    EXPECT_EQ(offsetOf(2), 16);
    label.update(0);
    EXPECT_GT(offsetOf(0), 9 * kCell);
}

TEST_F(Digits, AlwaysSettleOnTheLastNumberOrAllNinesHoweverTheyAreInterrupted) {
    for (int round = 0; round < 2000; ++round) {
        label.setNumber(Config::getRandomNumber(0, 1000));
        for (int frame = Config::getRandomNumber(0, 6); frame > 0; --frame) label.update(0);

        const int number = Config::getRandomNumber(0, 1200);
        label.setNumber(number);
        for (int frame = 0; frame < 25; ++frame) label.update(0);
        ASSERT_FALSE(label.isRolling());
        // For 509 the offsets are 297, 0 and 165, and (297 + 0 + 16500) / 33 is 509 again. A
        // number above 999 shows 999.
        ASSERT_EQ((offsetOf(0) + offsetOf(1) * 10 + offsetOf(2) * 100) / kCell, std::min(number, 999));
    }
}

using LevelUp = FieldTest;

TEST_F(LevelUp, TheBannerGrowsHoldsFadesAndRainsFreeNets) {
    using enum LevelUpBanner::State;
    const LevelUpBanner& banner = sea().levelUpBanner();
    const int money = states().getMoney();
    MissionManager::startMission(MISSION_OPEN_NETS);

    sea().PlayLevelUpAnimat();
    step();
    EXPECT_THAT(field->stars.units(), SizeIs(5));
    EXPECT_NEAR(stepsIn(banner, Growing), 40, 1);
    EXPECT_EQ(stepsIn(banner, Holding), 102);
    EXPECT_EQ(stepsIn(banner, Fading), 51);
    EXPECT_EQ(stepsIn(banner, Raining), 202);
    // About one net in ten steps over 202 steps makes 21. They count for the mission, but the
    // money at the end is unchanged.
    EXPECT_EQ(missionProgress(), 21);
    EXPECT_EQ(field->bullets.back()->level(), 6);

    ASSERT_TRUE(stepUntil([&] { return field->bullets.empty(); }));
    EXPECT_FALSE(banner.sprite()->isVisible());
    EXPECT_EQ(states().getMoney(), money);
}

TEST_F(LevelUp, AnotherDuringTheRainStartsOver) {
    sea().PlayLevelUpAnimat();
    ASSERT_TRUE(stepUntil([&] { return !field->bullets.empty(); }));
    sea().PlayLevelUpAnimat();
    EXPECT_FLOAT_EQ(sea().levelUpBanner().sprite()->scale(), 0.2F);
    EXPECT_EQ(sea().levelUpBanner().sprite()->opacity(), 255);
    // The rain begins after some 193 steps, 40 + 102 + 51, so within 100 no new net can fall. The
    // one sound is from the net before the restart.
    step(100);
    EXPECT_EQ(timesHeard("sound_fishnet"), 1);
}

}  // namespace
}  // namespace dorvane::test
