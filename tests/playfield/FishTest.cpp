/*
 * Tests the paths and the picture animation on their own, then single fish on a bare field as they
 * enter, swim, struggle, are caught and fade. A fish is placed or sent along a path, often forced
 * into a state with ChangeState, and the steps until it leaves that state are counted. The counts
 * are exact where a state has a fixed length and a range where the length is drawn at random. They
 * follow from path timing and picture intervals, so changing either shows up here as a different
 * number.
 */
#include <map>

#include "tests/playfield/FieldTest.h"

namespace dorvane::test {
namespace {

using testing::AllOf;
using testing::Ge;
using testing::Le;

Ref<DVNMoves> curve(Route route) {
    return make<DVNBezierMoves>(route.points());
}

TEST(Paths, CurvesCirclesAndLinesAnswerTheirPoints) {
    const auto straight = curve({{-100, 240}, {900, 240}});
    EXPECT_THAT(straight->getCurMovePos(0.5F), isAt(400, 240));
    // A path's time may run past 1: a straight one goes on to 1.2, so -100 + 1000 * 1.2 = 1100,
    // beyond its last point.
    EXPECT_THAT(straight->getCurMovePos(straight->getLifeTimeMax()), isAt(1100, 240));
    // All the points between the ends only pull at the curve. Halfway, three points weigh 1/4, 1/2
    // and 1/4, so y is 200 / 2 = 100.
    EXPECT_THAT(curve({{0, 0}, {100, 200}, {200, 0}})->getCurMovePos(0.5F), isAt(100, 100));
    EXPECT_THAT(curve({{-50, 80}, {200, 480}, {400, 80}, {600, 480}, {850, 80}})->getCurMovePos(0.5F),
                isAt(400, 280));
    // A single point makes no curve, and the answer is the origin, not the point.
    EXPECT_THAT(curve({{5, 5}})->getCurMovePos(0.5F), isAt(0, 0));

    DVNCircleMoves circle({400, 80}, {604, -40});
    // The second point only sets the radius: its distance from the centre is the root of 204² +
    // 120², about 236.7. Angle 0 is straight below the centre, and a quarter turn later the path
    // is to its right.
    EXPECT_THAT(circle.getCurMovePos(0), isAt(400, -156.7F, 0.3F));
    EXPECT_THAT(circle.getCurMovePos(1.57F), isAt(636.7F, 80, 0.1F));

    // One of four time units is a quarter of the way: 10 + 40 / 4 = 20 and 10 - 40 / 4 = 0.
    EXPECT_THAT(DVNLineMoves(4, {10, 10}, {50, -30}).getCurMovePos(1), isAt(20, 0));
}

TEST(Paths, AnEllipseApproachesTurnsAndLeavesStraightOn) {
    struct Case {
        Point start, direction, firstOnEllipse, aQuarterLater;
    };
    for (const auto& [start, direction, first, later] : {
             Case{{-100, 140}, {1, 0}, {400, 140}, {600, 240}},  // from the left, below the centre
             Case{{-100, 340}, {1, 0}, {400, 140}, {200, 240}},  // from the left, above it: clockwise
             Case{{900, 140}, {-1, 0}, {400, 340}, {200, 240}},  // from the right
             Case{{300, 600}, {0, -1}, {300, 240}, {400, 170}},  // from above
             Case{{500, -100}, {0, 1}, {300, 240}, {400, 310}},  // from below
         }) {
        SCOPED_TRACE(testing::Message() << start.x << ", " << start.y);
        DVNElipseMoves path(kCentre, start, 2);
        // On the straight approach each call moves the path on, whatever time it is given: even
        // the first call, at time 0, has already moved by 2.17.
        EXPECT_THAT(path.getCurMovePos(0), IsNear(start + direction * 2.17F, 0.01F));
        // Time stays at 1 while the calls alone carry the path to the ellipse. The turn is then
        // measured from that time, so 1 + π/2 is a quarter later.
        for (int call = 0; call < 300; ++call) path.getCurMovePos(1);

        EXPECT_THAT(path.getCurMovePos(1), IsNear(first, 0.01F));
        EXPECT_THAT(path.getCurMovePos(1 + 1.5707963F), IsNear(later, 0.01F));
        // Two full turns from time 1 end at 1 + 4π, about 13.57. So 13.5 is still on the ellipse
        // and 13.6 is past it, where each call again moves the path on, now by 5.
        const Point last = path.getCurMovePos(13.5F);
        EXPECT_THAT(path.getCurMovePos(13.6F), IsNear(last + direction * 5, 0.01F));
        EXPECT_THAT(path.getCurMovePos(13.6F), IsNear(last + direction * 10, 0.01F));
    }
}

TEST(FrameAnimation, PlaysItsPassesAndThenHolds) {
    struct Case {
        FrameRun run;
        std::vector<int> frames;
        bool finishes;
    };
    // A run gives its first and last picture, the one to start with, the ticks for each picture
    // and the number of passes. A start outside the run falls back to the first picture, as with 0
    // in 7 to 8. A pass is counted in pictures, not by reaching the last one: 12 to 14 started at
    // 13 shows 13, 14, 12 and then holds 12.
    for (const auto& [run, frames, finishes] : {
             Case{{0, 3, 0, 15, 1}, {0, 1, 2, 3, 3, 3}, true},
             Case{{3, 0, 3, 15, 1}, {3, 2, 1, 0, 0, 0}, true},
             Case{{7, 8, 0, 2, 2}, {7, 8, 7, 8, 8, 8}, true},
             Case{{12, 14, 13, 1, 1}, {13, 14, 12, 12}, true},
             Case{{3, 3, 0, 15, kForEver}, {3, 3, 3}, false},
             Case{{2, 0, 9, 3, kForEver}, {2, 1, 0, 2, 1}, false},
         }) {
        FrameAnimation animation;
        animation.play(run);
        for (const int frame : frames) {
            // The picture is checked before each tick, so it has to stay for the whole interval
            // and change exactly at its end.
            for (int tick = 0; tick < run.interval; ++tick, animation.step())
                ASSERT_EQ(animation.frame(), frame);
        }
        EXPECT_EQ(animation.isFinished(), finishes);
    }
}

using Fish = FieldTest;

TEST_F(Fish, WaitsOutItsDelaySwimsAcrossAndLeavesUnpaid) {
    const auto path = curve({{-150, 200}, {850, 200}});
    // The Ref keeps the fish readable after the sea has dropped it.
    const Ref<DVNFishObj> fish = &sea().addFish(FISH_BLUE, 0, *field);
    fish->swimAlong(path, 430, {0, 40}, 0.095F);
    EXPECT_THAT(fish->shadow()->position(), isAt(-1000, -1000));

    step(10);
    EXPECT_THAT(fish->sprite().position(), isAt(-150, 240));
    EXPECT_EQ(fish->state(), FISH_STATE_ENTER);
    step(50);
    // At speed 430 a step adds 0.01 of path time. The delay is still running at step 10, and at
    // step 60 the fish is at 0.59 - 0.095 = 0.495 of the 1000 wide path: -150 + 495 = 345.
    EXPECT_THAT(fish->sprite().position(), isAt(345, 240));
    EXPECT_EQ(fish->sprite().rotation(), -180);

    stepsIn(*fish, FISH_STATE_SWIM);
    // It leaves play beyond the path's last point at 850 but before 1050, where the path's time
    // would run out.
    EXPECT_THAT(fish->sprite().position(), isAt(915, 240, 1));
    EXPECT_EQ(stepsIn(*fish, FISH_STATE_FADE), 13);
    step();
    EXPECT_TRUE(sea().fishes().empty());
    // A fish that swims away is not counted among the caught.
    EXPECT_EQ(states().getTotalFishNum(), 0);
}

TEST_F(Fish, StopsWhereItIsCaughtOnTheStraightStretchOfAnEllipse) {
    DVNFishObj& fish = sea().addFish(FISH_BLUE, 0, *field);
    fish.swimAlong(make<DVNElipseMoves>(kCentre, Point{-100, 140}, 2), 430);
    step(60);
    ASSERT_EQ(fish.state(), FISH_STATE_SWIM);

    fish.ChangeState(FISH_STATE_CAUGHT);
    // An ellipse's straight stretch moves on whenever its position is asked for, even at an
    // unchanged time. A caught fish that still asked its path would drift, so its place is noted
    // after one step and compared when the state ends.
    step();
    const Point caughtAt = fish.sprite().position();
    stepsIn(fish, FISH_STATE_CAUGHT);
    EXPECT_THAT(fish.sprite().position(), isAt(caughtAt.x, caughtAt.y));
}

TEST_F(Fish, ThatNeverComesIntoPlayFadesWhenItsPathRunsOut) {
    DVNFishObj& fish = sea().addFish(FISH_BLUE, 0, *field);
    fish.swimAlong(curve({{-500, 0}, {-500, 400}}), 430, {}, 0.105F);
    // The path lies wholly at x -500, so the fish never gets out of the entering state. After 131
    // steps the time is 1.31 - 0.105 = 1.205, the first value past the path's end at 1.2.
    EXPECT_EQ(stepsIn(fish, FISH_STATE_ENTER), 131);
    EXPECT_EQ(fish.state(), FISH_STATE_FADE);
    EXPECT_EQ(fish.endReason(), DVNFishObj::EndReason::None);
}

TEST_F(Fish, ChangesSpeedAtOnceUnlessItHasASpeedStep) {
    DVNFishObj& fish = placeFish(FISH_BLUE);
    fish.setTargetSpeed(60);
    step();
    EXPECT_EQ(fish.speed(), 60);

    fish.setSpeedStep(40);
    fish.setTargetSpeed(0);
    // The speed falls by 40 a step and stops at the target: 60, 20, then 0 and not -20.
    step();
    EXPECT_EQ(fish.speed(), 20);
    step();
    EXPECT_EQ(fish.speed(), 0);
}

TEST_F(Fish, CastsItsShadowAwayFromTheLight) {
    config().setGlobalLightPos({300, 400});
    const DVNFishObj& fish = placeFish(FISH_GOLD, {600, 0});
    step(6);
    // From the light to the fish is (300, -400), 500 long. The shadow lies 50 further along that
    // line, which adds (30, -40).
    EXPECT_THAT(fish.shadow()->position(), isAt(630, -40));
    EXPECT_EQ(fish.shadow()->opacity(), 102);
    EXPECT_EQ(fish.sprite().frame()->name(), "play_fish_jl_2.png");
    EXPECT_EQ(fish.shadow()->frame(), fish.sprite().frame());
}

TEST_F(Fish, StrugglesAndDiesForAsLongAsItsPicturesLast) {
    struct Case {
        int kind, struggle, caught;
    };
    for (const auto [kind, struggle, caught] : {
             Case{FISH_NEMO, 30, 48},
             Case{FISH_CLOWN, 30, 48},
             Case{FISH_BLUE, 30, 48},
             Case{FISH_GOLD, 40, 48},
             Case{FISH_SPINE, 90, 16},
             Case{FISH_LANTERN, 40, 48},
             Case{FISH_CUTTLE, 144, 90},
             Case{FISH_SKATE, 132, 60},
             Case{FISH_WHALE, 45, 120},
             Case{FISH_MERMAID, 40, 48},
             Case{FISH_GOLD_WHALE, 72, 120},
         }) {
        SCOPED_TRACE(kind);
        DVNFishObj& fish = placeFish(kind);
        ASSERT_EQ(fish.getFishType(), kind);
        // The step after the last picture is the one that changes the state.
        fish.ChangeState(FISH_STATE_STRUGGLE);
        EXPECT_EQ(stepsIn(fish, FISH_STATE_STRUGGLE), struggle + 1);
        EXPECT_EQ(fish.state(), FISH_STATE_SWIM);
        fish.ChangeState(FISH_STATE_CAUGHT);
        EXPECT_EQ(stepsIn(fish, FISH_STATE_CAUGHT), caught + 1);
        EXPECT_EQ(fish.endReason(), DVNFishObj::EndReason::Caught);
        // Waits out the fade, so that the next kind starts in an empty sea.
        stepsWhile([&] { return !sea().fishes().empty(); });
    }
}

TEST_F(Fish, ACatchCountsForItsKindsMissionAndStatistics) {
    const std::map<MISSION_CODES, int> kindOf{{MISSION_CATCH_WHALE, FISH_WHALE},
                                              {MISSION_CATCH_TURTLES, FISH_TURTLE},
                                              {MISSION_CATCH_CLOWNFISH, FISH_NEMO}};
    for (int kind = FISH_NEMO; kind <= FISH_GOLD_WHALE; ++kind) {
        for (const auto& [mission, wanted] : kindOf) {
            MissionManager::startMission(mission);
            // The catch is counted on entering the state, so the progress can be read without a
            // step.
            placeFish(kind).ChangeState(FISH_STATE_CAUGHT);
            EXPECT_EQ(missionProgress(), kind == wanted ? 1 : 0)
                << "kind " << kind << ", mission " << mission;
        }
        MissionManager::startMission(MISSION_CATCH_FISH);
        placeFish(kind).ChangeState(FISH_STATE_CAUGHT);
        EXPECT_EQ(missionProgress(), 1);
    }
    // Each kind is caught four times, once for each of four missions. Eight whales are thus two
    // kinds' worth: the statistic takes in the gold whale, which the whale mission above does not
    // count.
    EXPECT_EQ(states().getWhaleNum(), 8);
    EXPECT_EQ(states().getSkateNum(), 4);
}

TEST_F(Fish, IsCaughtAsOftenAsTheFormulaSays) {
    struct Case {
        int kind, struggles, level, secondsPlayed;
        float hit, chance;
    };
    // The chance is a product in which the hit and a factor for the level take part. Skate and
    // lantern fish also multiply by their struggles plus one, so a skate after two struggles has
    // 0.04 * 3 * 0.9 * 1.2 = 0.1296. Level 0 counts like level 1, with 0.6, and level 15 gets the
    // 1.7 that the shell below has at level 10.
    for (const auto [kind, struggles, level, seconds, hit, chance] : {
             Case{FISH_BLUE, 0, 1, 0, 1, 0.65F * 0.6F},
             Case{FISH_BLUE, 0, 0, 3600, 0.5F, 0.65F * 0.5F * 0.6F},
             Case{FISH_GOLD, 0, 15, 1800, 1, 0.6F * 0.45F * 1.7F},
             Case{FISH_SPINE, 0, 7, 600, 1, 0.866025F * 0.18F * 1.4F},
             Case{FISH_SKATE, 2, 5, 0, 0.9F, 0.04F * 3 * 0.9F * 1.2F},
             Case{FISH_LANTERN, 1, 4, 0, 1, 0.06F * 2 * 1.05F},
         }) {
        SCOPED_TRACE(kind);
        states().setTotalGameTime(seconds);
        DVNFishObj& fish = placeFish(kind);
        while (fish.struggleCount() < struggles) fish.IsStruggle();
        EXPECT_NEAR(fish.catchChance(hit, level), chance, 1e-5);

        constexpr int kRolls = 20000;
        int caught = 0;
        for (int roll = 0; roll < kRolls; ++roll) caught += fish.CanBeCought(hit, level);
        // With 20000 rolls the share caught has a standard deviation of at most 0.0035, so 0.012
        // leaves room for chance but not for a wrong factor.
        EXPECT_NEAR(static_cast<double>(caught) / kRolls, chance, 0.012);
    }
}

TEST_F(Fish, InAClearUpCountsItsStrugglesButSwimsOn) {
    DVNFishObj& fish = placeFish(FISH_NEMO);
    fish.ClearUp(400);
    for (int roll = 0; roll < 1000; ++roll) fish.IsStruggle();
    // One roll in four is a struggle. Over 1000 rolls the standard deviation is about 14, so 40 is
    // nearly three of them.
    EXPECT_NEAR(fish.struggleCount(), 250, 40);
    EXPECT_EQ(fish.state(), FISH_STATE_SWIM);
}

TEST_F(Fish, IsHitWhereItsCirclesAreWhicheverWayItFaces) {
    DVNFishObj& cuttle = placeFish(FISH_CUTTLE);
    constexpr float kHead = 92;
    // The result is the share of the fish that the net covers: a tiny net on the head gets 0.25,
    // one over the whole fish gets 1.
    EXPECT_FLOAT_EQ(cuttle.MyCollision(kCentre + Point{-kHead, 0}, 1), 0.25F);
    EXPECT_FLOAT_EQ(cuttle.MyCollision(kCentre, 200), 1);
    cuttle.sprite().setRotation(90);
    // A rotation of 90 turns the head from the left to the top, and the circles have to follow:
    // the old place of the head is now empty.
    EXPECT_FLOAT_EQ(cuttle.MyCollision(kCentre + Point{0, kHead}, 1), 0.25F);
    EXPECT_EQ(cuttle.MyCollision(kCentre + Point{-kHead, 0}, 1), 0);

    // A fish already caught cannot be hit again, even by a net that covers it whole.
    cuttle.ChangeState(FISH_STATE_CAUGHT);
    EXPECT_EQ(cuttle.MyCollision(kCentre, 200), 0);
}

TEST_F(Fish, AWhaleKeepsItsFinBelowItInBothDirections) {
    DVNFishObj& whale = placeFish(FISH_WHALE);
    for (const float facing : {-1.0F, 1.0F}) {
        // Turning the sprite by -180 to face right would put the whale on its back. The update
        // flips the picture upright, and the hit circles must be mirrored with it, or the fin
        // would be found above the body.
        whale.sprite().setRotation(facing < 0 ? 0 : -180);
        step();
        EXPECT_EQ(whale.sprite().isFlippedY(), facing > 0);
        EXPECT_FALSE(whale.shadow()->isFlippedY());
        EXPECT_FLOAT_EQ(whale.MyCollision(kCentre + Point{56 * facing, -49}, 1), 0.1F);
        EXPECT_EQ(whale.MyCollision(kCentre + Point{56 * facing, 49}, 1), 0);
    }
}

TEST_F(Fish, ATurtleHidesOutOfReachAndComesOutEasierToCatch) {
    DVNFishObj& turtle = placeFish(FISH_TURTLE);
    turtle.swimAlong(curve({kCentre, {900, 240}}), 50);
    step(5);
    const float firstChance = turtle.catchChance(1, 1);

    while (turtle.struggleCount() < 2) turtle.IsStruggle();
    // 100 steps are past the 36 it takes to pull in and short of the 156 after which it may come
    // out at the earliest.
    step(100);
    const Point hidingPlace = turtle.sprite().position();
    EXPECT_EQ(turtle.animation().frame(), 9);
    EXPECT_EQ(turtle.catchChance(1, 10), 0);

    // Pulling in and coming out take 36 steps each, with 120 to 359 hidden in between. The 100
    // steps already taken belong to the total.
    EXPECT_THAT(100 + stepsIn(turtle, FISH_STATE_STRUGGLE), AllOf(Ge(36 + 120 + 36), Le(36 + 359 + 36)));
    EXPECT_EQ(turtle.sprite().position(), hidingPlace);
    EXPECT_EQ(turtle.speed(), 50);
    EXPECT_FLOAT_EQ(turtle.catchChance(1, 1), firstChance * 2.1F);
}

TEST_F(Fish, AMermaidIsStillUntilSheSwimsAndStrugglesOnlyOnce) {
    // This mermaid is not in the sea, so only the updates made here move her on. They pass a time
    // of 0, since her pictures change by the number of updates.
    DVNFishMermaid mermaid(*field, 9901);
    EXPECT_EQ(mermaid.sprite().zOrder(), 9901);
    EXPECT_EQ(mermaid.shadow()->zOrder(), 200);
    const auto swim = [&mermaid](int updates) {
        while (updates-- > 0) mermaid.update(0);
        return mermaid.animation().frame();
    };
    EXPECT_EQ(swim(12), 0);

    mermaid.sprite().setPosition(kCentre);
    EXPECT_EQ(swim(12), 2);
    mermaid.ChangeState(FISH_STATE_STRUGGLE);
    // Her struggle lasts 40 updates and the next one returns her to swimming. The second request
    // is then refused, which leaves her in that state.
    EXPECT_EQ(swim(41), 18);
    mermaid.ChangeState(FISH_STATE_STRUGGLE);
    EXPECT_EQ(mermaid.state(), FISH_STATE_SWIM);
}

TEST_F(Fish, AClearUpDoesNotSweepACaughtMermaidAway) {
    DVNFishObj& mermaid = placeFish(FISH_MERMAID);
    mermaid.swimAlong(curve({{100, 240}, {700, 240}}), 430);
    step(100);
    mermaid.ChangeState(FISH_STATE_MERMAID_CAUGHT);
    mermaid.ClearUp(config().getClearUpSpeedRatio());

    stepsIn(mermaid, FISH_STATE_MERMAID_CAUGHT);
    EXPECT_EQ(mermaid.state(), FISH_STATE_MERMAID_WAIT);
    // She still swims her path to its last point and waits there, not at 820, where its time would
    // run out.
    EXPECT_THAT(mermaid.sprite().position(), isAt(700, 240));
}

TEST_F(Fish, AShellCanBeCaughtOnlyWhileOpenAndComesBackAfresh) {
    DVNFishObj& shell = placeShell();
    EXPECT_EQ(shell.shadow(), nullptr);

    // Twice, since nothing of a caught shell's last opening may carry over into the next.
    for (int life = 1; life <= 2; ++life) {
        EXPECT_EQ(shell.catchChance(1, 10), 0);
        EXPECT_THAT(stepsIn(shell, FISH_STATE_SWIM), AllOf(Ge(600), Le(1199)));
        EXPECT_FLOAT_EQ(shell.catchChance(1, 10), 0.04F * 1.7F);
        // Opening, staying open and closing together take 379 to 499 steps, all spent in the
        // struggle state.
        EXPECT_THAT(stepsIn(shell, FISH_STATE_STRUGGLE), AllOf(Ge(60 + 260 + 59), Le(60 + 379 + 60)));

        stepsIn(shell, FISH_STATE_SWIM);
        // 300 steps are fewer than the shortest opening of 379, so the shell is caught while still
        // open.
        step(300);
        shell.ChangeState(FISH_STATE_CAUGHT);
        ASSERT_TRUE(stepUntil([&] { return shell.state() == FISH_STATE_ENTER; }));
        EXPECT_EQ(states().getTotalScore(), 60 * life);
        EXPECT_EQ(shell.sprite().opacity(), 0);
        EXPECT_EQ(stepsIn(shell, FISH_STATE_ENTER), 13);
        EXPECT_EQ(shell.sprite().opacity(), 240);
    }
}

TEST_F(Fish, EveryRouteStartsOffTheScreenAndEndsOutOfPlay) {
    constexpr Rect kScreen{0, 0, 800, 480};
    for (int type = FISH_NEMO; type <= FISH_SHELL; ++type) {
        const FishKind& kind = fishKind(static_cast<FISH_TYPE>(type));
        // The table is looked up by type, so its entries must stay in the order of the
        // enumeration.
        ASSERT_EQ(kind.type, type);
        for (const Route& route : kind.routes) {
            DVNBezierMoves path(route.points());
            EXPECT_FALSE(kScreen.contains(path.getCurMovePos(0))) << "kind " << type;
            // A route still inside the active area at its end would leave a fish in play with no
            // path left.
            EXPECT_FALSE(kind.activeRect.contains(path.getCurMovePos(path.getLifeTimeMax())))
                << "kind " << type;
        }
    }
}

TEST_F(Fish, TakesItsPicturesFromTheAtlasThatIsLoadedNow) {
    const DVNFishNemo before(*field);
    SpriteFrameCache::get().removeAll();
    BareField::loadAtlases();
    DVNFishesGroup::ReloadFishesTexture();
    EXPECT_FALSE(FrameSet::isFramesInit("play_fish_xhy"));

    // The earlier fish is kept alive next to the new one, so that the old and the new picture can
    // be compared.
    const DVNFishNemo after(*field);
    EXPECT_EQ(after.sprite().frame(), SpriteFrameCache::get().find("play_fish_xhy_1.png"));
    EXPECT_NE(after.sprite().frame(), before.sprite().frame());
}

}  // namespace
}  // namespace dorvane::test
