/*
 * Checks the cannon by counting steps from a request to its result: the shot appears in the
 * field's bullet list or as the gun's missile, flies, opens or fades, and is removed, while coins,
 * missions, achievements and sounds are read on the way. A cannon has to be mounted and grown in
 * before its pace can be measured, and aiming comes before shooting. The later tests let a net and
 * a blast meet on one fish, take the scene away in the middle of a shot and balance the coins of a
 * long game.
 */
#include <optional>
#include <span>

#include "Classes/core/Assets.h"
#include "tests/playfield/FieldTest.h"

namespace dorvane::test {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;
using testing::SizeIs;

class Cannon : public FieldTest {
protected:
    void mount(int level, PLAY_GUN_TYPE type = PLAY_GUN_NORMAL) {
        gun().ChangeGun(level, type);
        // Twenty steps let the cannon finish growing, since it does not fire before that.
        step(20);
    }

    // Answers the steps until the shot is in the sea.
    int fireAt(Point target) {
        const std::size_t before = field->bullets.size();
        gun().AimTag(target);
        gun().ShootBullet(target);
        // A missile is not put in the bullet list, so either sign ends the count. With a missile
        // already out there is nothing to wait for.
        return stepsWhile([&] { return field->bullets.size() == before && !gun().missile(); });
    }

    void explodeMissileAt(Point target) {
        mount(1, PLAY_GUN_MISSILE);
        fireAt(target);
        stepUntil([&] { return gun().missile()->state() == BULLET_STATE_OPEN; });
    }
};

TEST_F(Cannon, GrowsInThenFiresFromItsMuzzleAtItsOwnPace) {
    states().setMoney(35);
    MissionManager::startMission(MISSION_SPEND_COINS);
    gun().ChangeGun(10, PLAY_GUN_NORMAL);

    EXPECT_EQ(fireAt(BareField::kPivot + Point{300, 400}), 21);
    // (300, 400) is a 3-4-5 direction, so the muzzle, 60 from the pivot, lies at (400 + 36, 20 +
    // 48). Three steps of 7.5 then add (13.5, 18).
    EXPECT_THAT(field->bullets.back()->getCollisionRC(), isAt(436, 68));
    EXPECT_EQ(gun().sprite().frame(), assets::frame("play_gun_9_selected").get());
    EXPECT_EQ(states().getMoney(), 25);
    EXPECT_EQ(states().getCurGunLevel(), 10);

    gun().ChangeGun(10, PLAY_GUN_NORMAL);
    gun().ShootBullet({});
    step(3);
    EXPECT_THAT(field->bullets.back()->getCollisionRC(), isAt(436 + 13.5F, 68 + 18));
    EXPECT_EQ(gun().sprite().frame(), assets::frame("play_gun_9_selected").get());
    step();
    EXPECT_EQ(gun().sprite().frame(), assets::frame("play_gun_9_normal").get());
    EXPECT_EQ(fireAt(kCentre), 5);

    EXPECT_EQ(missionProgress(), 20);
    EXPECT_EQ(achievement(ACHIEVEMENT_COINS_SPENT), 20);
    EXPECT_THAT(takeEffects(), ElementsAre("sound_fashe", "sound_fashe"));
}

TEST_F(Cannon, StepsDownToWhatTheCoinsPayFor) {
    states().setMoney(3);
    mount(5);
    gun().ShootBullet({});
    step();
    EXPECT_THAT(field->bullets, IsEmpty());
    EXPECT_EQ(states().getCurGunLevel(), 3);

    // The refused shot has swapped the cannon for the one that 3 coins pay for. That one needs its
    // 20 steps to grow in, and its shot takes the last coins.
    EXPECT_EQ(fireAt(kCentre), 20 + 9);
    EXPECT_EQ(field->bullets.back()->level(), 3);
    EXPECT_EQ(states().getMoney(), 0);
}

TEST_F(Cannon, WithoutCoinsBlowsBubblesThatStillCountForItsMission) {
    states().setMoney(0);
    MissionManager::startMission(MISSION_USE_GUN_2);
    for (const int level : {2, 3, 9}) {
        mount(level);
        gun().ShootOut();
    }
    EXPECT_EQ(missionProgress(), 1);
    EXPECT_EQ(states().getMoney(), 0);
    EXPECT_THAT(field->bullets, IsEmpty());
    EXPECT_EQ(timesHeard("sound_jinbidie"), 3);
    // Straight up from the pivot at (400, 20), 60 to the muzzle.
    EXPECT_THAT(field->bubbles.units().front()->system().settings().position.value, isAt(400, 80));
}

TEST_F(Cannon, ASavedLevelThatNoCannonHasGivesTheFirst) {
    for (const int level : {-1, 0, 11}) {
        const DVNPlayerGun cannon(level, PLAY_GUN_NORMAL, {}, *field, *field);
        EXPECT_EQ(cannon.level(), 1);
        EXPECT_EQ(cannon.sprite().frame(), assets::frame("play_gun_0_normal").get());
    }
}

TEST_F(Cannon, AMissFadesBeyondTheEdgeAndDeadShotsGoOneAFrame) {
    field->addShot(1, {400, 500}, {0, 1});
    const DVNNormalBullet& shot = field->addShot(8, {400, 500}, {0, 1});
    EXPECT_EQ(field->bullets.front()->getCollisionRadius(), 5);
    EXPECT_EQ(shot.getCollisionRadius(), 8);
    EXPECT_EQ(stepsIn(shot, BULLET_STATE_FLY), 11);
    EXPECT_THAT(field->sparks.units(), SizeIs(2)) << "one puff of trail each";
    EXPECT_EQ(stepsIn(shot, BULLET_STATE_FADE), 13);

    step();
    // Both shots die in the same step, but one is removed a frame, so the list takes two steps to
    // empty.
    EXPECT_THAT(field->bullets, SizeIs(1));
    step();
    EXPECT_THAT(field->bullets, IsEmpty());
    EXPECT_EQ(achievement(ACHIEVEMENT_MISS_STREAK), 2);
    EXPECT_THAT(takeEffects(), IsEmpty());
}

TEST_F(Cannon, ANetOpensPulsesAndFades) {
    states().setIsEffect(false);
    castNet(4);
    const DVNBulletObj& net = *field->bullets.back();
    EXPECT_FLOAT_EQ(net.getNetRadius(), 0.375F * assets::frame("play_nets_3")->size().width);
    EXPECT_EQ(stepsIn(net, BULLET_STATE_OPEN), 5);

    std::vector<float> scales;
    for (; net.state() == BULLET_STATE_HOLD; scales.push_back(net.sprite().scale())) step();
    ASSERT_THAT(scales, SizeIs(38));
    // The pulse adds 0.03 a step until it meets a limit: 1.09 would go to 1.12 but is held at 1.1
    // and turns back to 1.07. The loop above reads the scale after stepping, so the last of the 38
    // is from the step that ended the hold.
    EXPECT_THAT(std::span(scales).first(5), Pointwise(FloatNear(1e-4F), {1.03F, 1.06F, 1.09F, 1.1F, 1.07F}));
    EXPECT_EQ(std::ranges::min(scales), 0.85F);
    EXPECT_EQ(std::ranges::max(scales), 1.15F);
    EXPECT_THAT(field->sparks.units(), IsEmpty());
    EXPECT_THAT(takeEffects(), ElementsAre("sound_fishnet"));
}

TEST_F(Cannon, TheMissileChargesFliesExplodesAndGivesTheNetCannonBack) {
    const int money = states().getMoney();
    // This is the level that has to come back after the missile.
    mount(6);
    mount(1, PLAY_GUN_MISSILE);
    EXPECT_EQ(states().getCurGunType(), PLAY_GUN_MISSILE);
    takeEffects();

    const Point target = BareField::kPivot + Point{60, 80};
    fireAt(target);
    const DVNMissile* missile = gun().missile();
    EXPECT_EQ(states().getCurGunType(), PLAY_GUN_NORMAL);
    EXPECT_FALSE(gun().sprite().isVisible());
    gun().ShootOut();
    ASSERT_EQ(gun().missile(), missile);

    // A pause must not use up the charge: after 200 paused steps the full 120 or so are still to
    // come.
    sea().PauseGame();
    step(200);
    sea().ResumeGame();
    EXPECT_NEAR(stepsIn(*missile, BULLET_STATE_READY), 120, 2);
    EXPECT_THAT(takeEffects(), SizeIs(3));
    // Its first flying frame was the one in which the charge ended.
    EXPECT_EQ(stepsIn(*missile, BULLET_STATE_FLY), 20);
    EXPECT_EQ(missile->getCollisionRC(), target);
    EXPECT_THAT(takeHostCalls(), ElementsAre("shake"));

    EXPECT_NEAR(stepsWhile([&] { return gun().missile() != nullptr; }), 2.64 * 60, 2);
    EXPECT_EQ(field->missilesSpent, 1);
    EXPECT_EQ(gun().type(), PLAY_GUN_NORMAL);
    EXPECT_EQ(gun().level(), 6);
    EXPECT_TRUE(gun().sprite().isVisible());
    EXPECT_EQ(states().getMoney(), money);
}

TEST_F(Cannon, TheBlastTakesEverythingButAClosedShellAndCountsEachFishOnce) {
    explodeMissileAt(kCentre);
    takeHostCalls();
    // An open popup keeps the mermaid waiting instead of offering her. The blast still counts her
    // 200, beside 200 for the whale, 25 for the turtle and 60 for the open shell, 485 together.
    field->popupOpen = true;
    placeFish(FISH_GOLD_WHALE);
    placeFish(FISH_TURTLE).ChangeState(FISH_STATE_STRUGGLE);
    placeShell().ChangeState(FISH_STATE_STRUGGLE);
    const DVNFishObj& closedShell = placeShell();
    const DVNFishObj& mermaid = placeFish(FISH_MERMAID);
    const DVNFishObj& farAway = placeFish(FISH_NEMO, {790, 470});

    stepsWhile([&] { return gun().missile() != nullptr; });
    EXPECT_EQ(achievement(ACHIEVEMENT_MISSILE_COINS), 200 + 25 + 60 + 200);
    EXPECT_EQ(closedShell.state(), FISH_STATE_SWIM);
    EXPECT_EQ(farAway.state(), FISH_STATE_SWIM);
    EXPECT_EQ(mermaid.state(), FISH_STATE_MERMAID_WAIT);
    EXPECT_THAT(takeHostCalls(), ElementsAre("shake"));
}

TEST_F(Cannon, AFishThatANetTakesInsideTheBlastCountsOnce) {
    explodeMissileAt(kCentre);
    MissionManager::startMission(MISSION_CATCH_TURTLES);
    // A turtle can still be hit once it is caught. After so many struggles no net misses it.
    DVNFishObj& turtle = placeFish(FISH_TURTLE);
    while (turtle.struggleCount() < 10) turtle.IsStruggle();
    turtle.ChangeState(FISH_STATE_SWIM);
    // One step of 7.5 brings the shot onto the turtle in the same step in which the blast can
    // reach it. The net gets the credit and the missile scores 0.
    field->addShot(10, kCentre - Point{0, 7.5F}, {0, 1});
    step();
    EXPECT_EQ(achievement(ACHIEVEMENT_FISH_IN_NET), 1);
    EXPECT_EQ(missionProgress(), 1);
    EXPECT_EQ(gun().missile()->getScoreNum(), 0);
}

TEST_F(Cannon, EffectsAreSkippedWithoutATextureOrAPlayScene) {
    // A cannon that starts with the missile has no sparks yet for the nets of a level-up.
    DVNPlayerGun launcher(1, PLAY_GUN_MISSILE, {}, *field, *field);
    launcher.setPlayScene(field);
    launcher.addNetEffect(kCentre);
    gun().setPlayScene(nullptr);
    gun().addNetEffect(kCentre);
    EXPECT_THAT(field->sparks.units(), IsEmpty());
}

TEST_F(Cannon, TheSceneCanGoAtAnyMomentAndLeavesNothingBehind) {
    const auto leave = [this] {
        runScene(make<Layer>());
        // The 200 steps give anything still scheduled time to run out before the count.
        step(200);
        return Object::liveCount();
    };
    std::optional<std::size_t> objects;

    // While the missile charges, flies and explodes.
    for (const int steps : {30, 150, 230}) {
        field->setGameScene(GAME_SCENE_0);
        field->launchFormation(11);
        mount(1, PLAY_GUN_MISSILE);
        fireAt(kCentre);
        step(steps);
        placeFish(FISH_MERMAID).ChangeState(FISH_STATE_MERMAID_WAIT);
        sea().PlayLevelUpAnimat();
        sea().getRewardMoney(50);
        castNet(3);
        field->setGameScene(GAME_SCENE_1);
        step(2);
        field->setGameScene(GAME_SCENE_0);
        if (steps == 150) field->removeAllChildren();

        const std::size_t left = leave();
        // The first round has nothing to compare with and matches itself. The next field is built
        // after the count, as its objects would be counted too.
        EXPECT_EQ(left, objects.value_or(left));
        objects = left;

        const auto next = make<BareField>();
        field = next.get();
        runScene(next);
    }
}

TEST_F(Cannon, OverALongGameEveryCoinIsAccountedFor) {
    // Far more than can be spent: 18,000 frames at one shot in 9 steps are 2,000 shots of at most
    // 10 coins, so 20,000. The cannon does not have to step down for want of coins.
    constexpr int kStartMoney = 100'000;
    states().setMoney(kStartMoney);
    states().setGameMode(GROUP_MODE_NORMAL);
    config().setSceneSwitchTime(15);
    field->setGameScene(GAME_SCENE_0);

    int costs = 0;
    int payouts = 0;
    for (int frame = 0; frame < 5 * 60 * kStepsPerSecond; ++frame) {
        if (frame % kStepsPerSecond == 0) sea().GameLogic();
        if (frame % 600 == 0) gun().ChangeGun(frame / 600 % kGunLevels + 1, PLAY_GUN_NORMAL);
        gun().AimTag({static_cast<float>(Config::getRandomNumber(0, 800)), 300});
        gun().ShootBullet({});

        const auto dead = std::ranges::find(sea().fishes(), FISH_STATE_DEAD, &DVNFishObj::state);
        // One dead fish is dealt with in a step, the first in the list. The Ref keeps it readable
        // after the update has dropped it.
        const Ref<DVNFishObj> due = dead == sea().fishes().end() ? nullptr : *dead;
        const std::size_t shots = field->bullets.size();
        field->update();
        if (due && field->offeredMermaids.empty() && due->endReason() == DVNFishObj::EndReason::Caught) {
            payouts += due->getScore();
        }
        // Setting her free means she is not paid for, so mermaids stay out of the sum. The
        // exchange empties the list for the next frame.
        for (DVNFishMermaid* mermaid : std::exchange(field->offeredMermaids, {})) mermaid->setFree();
        if (field->bullets.size() > shots) costs += gun().level();
    }

    EXPECT_GT(payouts, 1000);
    EXPECT_GE(states().getPlayedSceneCount(), 3);
    EXPECT_EQ(states().getMoney(), kStartMoney - costs + payouts);
    EXPECT_EQ(states().getTotalScore(), payouts);
    EXPECT_EQ(achievement(ACHIEVEMENT_COINS_SPENT), costs);
}

}  // namespace
}  // namespace dorvane::test
