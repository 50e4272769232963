/*
 * Tests how the sea fills and empties: schools arrive, a clear-up sends the fish off, and a
 * formation or a new round of schools follows. GameLogic() makes the decisions and is called by
 * hand, since the field's own steps spawn nothing; step() only lets the fish swim. Tests that call
 * GameLogic() without stepping therefore let fish pile up, while passSecond() does both in turn.
 * The game mode, the count of schools and the count of formations live in the shared states, which
 * the tests set to reach a given moment directly.
 */
#include <map>
#include <set>

#include "Classes/core/Assets.h"
#include "Classes/core/MyMath.h"
#include "tests/playfield/FieldTest.h"

namespace dorvane::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Ge;
using testing::Le;

class Sea : public FieldTest {
protected:
    int fishCount() const { return static_cast<int>(sea().fishes().size()); }

    // Answers whether the spawning step brought fish.
    bool spawn() const {
        // Success is judged by the growth of the list, which works because no step runs in between
        // to take fish away.
        const int before = fishCount();
        sea().GameLogic();
        return fishCount() > before;
    }

    void passSecond() {
        step(kStepsPerSecond);
        sea().GameLogic();
    }

    void finishClearUpBeforeFormation(int formationsSoFar) const {
        // With special mode on, the end of the clear-up leads to a formation and not back to
        // schools. In an otherwise empty sea the one GameLogic() call is enough to end it.
        states().setPlayedSceneCount(formationsSoFar);
        states().setSpecialMode(true);
        sea().ChangeGroupMode(GROUP_MODE_CLEAR_UP);
        sea().GameLogic();
    }
};

TEST_F(Sea, SchoolsComeMoreSlowlyAsItFillsAndStopAboveTheLimit) {
    states().setGameMode(99);
    ASSERT_TRUE(spawn());
    int schools = 1;
    for (; fishCount() <= 60; ++schools) {
        // Below 50 fish one call in two brings a school, from 50 on one in three, and above 60
        // none does.
        for (int wait = fishCount() < 50 ? 1 : 2; wait > 0; --wait) ASSERT_FALSE(spawn());
        ASSERT_TRUE(spawn());
    }
    for (int second = 0; second < 10; ++second) ASSERT_FALSE(spawn());
    // Despite its name, the scene's run time counts schools here, not seconds.
    EXPECT_EQ(states().getSceneRunTime(), schools);
}

TEST_F(Sea, OnlySmallFryComeInTheFirstFourSchoolsOfAMode) {
    // Nothing swims away without steps, so the limit is raised to keep schools coming for all 30
    // rounds.
    config().setFishNumMax(100000);
    std::map<int, int> largestKind;
    for (int round = 0; round < 30; ++round) {
        sea().ChangeGroupMode(GROUP_MODE_NORMAL);
        for (int school = 1; school <= 5; ++school) {
            while (!spawn()) continue;
            // A school is of one kind, so its last fish stands for it. The comparison relies on
            // the enumeration listing the small kinds first.
            largestKind[school] = std::max(largestKind[school], sea().fishes().back()->getFishType());
        }
    }
    for (int school = 1; school <= 4; ++school) EXPECT_EQ(largestKind[school], FISH_SPINE);
    EXPECT_GT(largestKind[5], FISH_SPINE);
}

TEST_F(Sea, KindsAreDrawnByTheirWeights) {
    const std::vector weights{40, 40, 80, 40, 80, 30, 40, 30, 40, 10, 8};
    std::vector<int> draws(weights.size());
    // The weights add up to 438, so with 438,000 draws each count divided by 1000 should come out
    // at its weight. Kinds start at 1, hence the - 1, and at() throws on a kind outside the table.
    for (int draw = 0; draw < 438'000; ++draw) ++draws.at(DVNFishesGroup::getFishTypeByRandom(11) - 1);
    for (std::size_t i = 0; i < weights.size(); ++i) EXPECT_NEAR(draws[i] / 1000.0, weights[i], 0.7) << i + 1;
}

TEST_F(Sea, ASchoolIsARingOrForTheNemoMostlyALineOfTwiceAsMany) {
    int lines = 0;
    for (int round = 0; round < 300; ++round) {
        FishList school;
        const bool nemos = round % 3 != 0;
        addSchool(nemos ? FISH_NEMO : FISH_BLUE, {4, 60}, 7, *field, school);
        const bool isLine = nemos && school.size() == 8;
        lines += isLine;
        ASSERT_EQ(school.size(), isLine ? 8U : 4U);

        const Ref<DVNMoves> path = school.front()->path();
        Point sum;
        for (std::size_t i = 0; i < school.size(); ++i) {
            const DVNFishObj& fish = *school[i];
            const float reach = MyMath::getVectorLength(fish.offset()) / fish.sprite().contentSize().width;
            // In a line the fish share one place and are spaced by delay alone; in a ring they sit
            // apart and start together. Both branches must give the same matcher type, which is
            // why zero is also written as a range.
            ASSERT_THAT(reach, isLine ? AllOf(Ge(0.0F), Le(0.0F)) : AllOf(Ge(0.599F), Le(0.791F)));
            ASSERT_FLOAT_EQ(fish.delay(), isLine ? 0.04F * static_cast<float>(i) : 0);
            ASSERT_EQ(fish.targetSpeed(), isLine ? 120 : 60);
            ASSERT_EQ(fish.getGroupNo(), 7);
            ASSERT_EQ(path, fish.path());
            sum += fish.offset();
        }
        // Offsets spread around the middle nearly cancel out. Four fish all on one side would add
        // up to at least 4 * 0.599, about 2.4 widths.
        ASSERT_LT(MyMath::getVectorLength(sum), school.front()->sprite().contentSize().width)
            << "a lopsided ring";
        school.resize(1);
        // Fish that are gone must have given up their hold on the shared path, or it would never
        // be freed.
        ASSERT_EQ(path->getObjRefs(), 1);
    }
    // 200 of the 300 rounds are nemos, and 138 lines make 69 in 100 of them.
    EXPECT_NEAR(lines, 138, 15);
}

TEST_F(Sea, EveryFormationIsSeenWholeAndThenGivesWayToSchools) {
    struct Case {
        int mode, fish;
        std::size_t paths, groups;
    };
    for (const auto [mode, fish, paths, groups] : {
             Case{2, 87, 1, 1},
             Case{3, 55, 1, 1},
             Case{4, 76, 1, 1},
             Case{5, 58, 58, 1},
             Case{6, 31, 31, 1},
             Case{7, 42, 1, 1},
             Case{8, 45, 3, 3},
             Case{9, 41, 1, 1},
             Case{10, 47, 2, 2},
             Case{11, 120, 120, 1},
         }) {
        SCOPED_TRACE(mode);
        field->launchFormation(mode);
        ASSERT_EQ(fishCount(), fish);
        std::set<const DVNMoves*> usedPaths;
        std::set<int> usedGroups;
        for (const auto& member : sea().fishes()) {
            usedPaths.insert(member->path());
            usedGroups.insert(member->getGroupNo());
        }
        EXPECT_EQ(usedPaths.size(), paths);
        EXPECT_EQ(usedGroups.size(), groups);
        // Only the wheel comes in waves.
        EXPECT_EQ(sea().fishes().back()->delay(), mode == 11 ? 29 * 0.25F : 0);

        // Addresses can stand for fish because no new ones are added until the formation is over.
        std::set<const DVNFishObj*> seen;
        for (int second = 0; states().getGameMode() == GROUP_MODE_CLEAR_UP; ++second) {
            ASSERT_LT(second, 90);
            for (const auto& member : sea().fishes()) {
                // Places are looked at once a second, so a fish counts as seen only if it is on
                // the screen at one of those moments.
                if (Rect{0, 0, 800, 480}.contains(member->sprite().position())) seen.insert(member.get());
            }
            passSecond();
        }
        // The third formation's stray swims below the screen.
        EXPECT_EQ(std::ssize(seen), mode == 3 ? fish - 1 : fish);
        EXPECT_EQ(states().getGameMode(), GROUP_MODE_NORMAL);
        EXPECT_EQ(fishCount(), 0);
    }
    EXPECT_TRUE(getSpecialModeFishesData(GROUP_MODE_NORMAL).empty());
}

TEST_F(Sea, AfterTheLastSchoolEveryFishHurriesOffAndAFormationFollows) {
    field->setGameScene(GAME_SCENE_0);
    states().setGameMode(GROUP_MODE_NORMAL);
    // The school spawned next is the last of this round, and the following GameLogic() call starts
    // the clear-up.
    states().setSceneRunTime(220);
    ASSERT_TRUE(spawn());

    passSecond();
    EXPECT_EQ(states().getGameMode(), GROUP_MODE_CLEAR_UP);
    EXPECT_EQ(states().getSceneRunTime(), 0);
    EXPECT_EQ(sea().fishes().back()->targetSpeed(), 400);
    EXPECT_THAT(takeEffects(), ElementsAre("sound_shuipao"));
    EXPECT_EQ(field->bubbles.units().size(), 1U);

    for (int second = 0; second < 5 && states().getGameMode() == GROUP_MODE_CLEAR_UP; ++second) passSecond();
    // The mode now holds the number of the chosen formation, whose fish have not been added yet.
    EXPECT_THAT(states().getGameMode(), AllOf(Ge(2), Le(11)));
    EXPECT_EQ(fishCount(), 2) << "the shells stay";
}

TEST_F(Sea, EveryThirdFormationChangesTheSeaAndItsShells) {
    field->setGameScene(GAME_SCENE_0);
    int formations = 0;
    // The sea changes when the formation that starts is the third, sixth or ninth, and after sea 2
    // comes sea 0 again. Shells and decoration belong to sea 0 alone, so they have to go and come
    // back with it.
    for (const int expected : {0, 0, 1, 1, 1, 2, 2, 2, 0, 0}) {
        finishClearUpBeforeFormation(formations++);
        step(2);
        EXPECT_EQ(states().getPlayedSceneCount(), formations);
        EXPECT_EQ(states().getGameScene(), expected);
        EXPECT_EQ(field->scenery.background()->frame(),
                  assets::frame(format("play_bg_normal_%d", expected)).get());
        EXPECT_EQ(fishCount(), expected == 0 ? 2 : 0);
        EXPECT_EQ(field->scenery.decorationLayer() != nullptr, expected == 0);
        EXPECT_EQ(SpriteFrameCache::get().hasAtlas("PlayBg1.plist"), expected == 1);
    }
}

TEST_F(Sea, AClearUpThatDragsOnTakesTheFishOutOneByOne) {
    config().setClearUpMaxTime(3);
    placeShell();
    placeFish(FISH_MERMAID).ChangeState(FISH_STATE_MERMAID_WAIT);
    sea().ChangeGroupMode(GROUP_MODE_CLEAR_UP);
    states().setSpecialMode(false);

    // Neither the shell nor the waiting mermaid leaves by itself. With a limit of 3 the first four
    // calls spare both, then each call takes one, and a further call on the empty sea ends the
    // clear-up.
    for (const int left : {2, 2, 2, 2, 1, 0}) {
        passSecond();
        EXPECT_EQ(fishCount(), left);
        EXPECT_EQ(states().getGameMode(), GROUP_MODE_CLEAR_UP);
    }
    passSecond();
    EXPECT_EQ(states().getGameMode(), GROUP_MODE_NORMAL);
}

TEST_F(Sea, ACaughtFishThatTheSeaTakesAwayIsPaidOnItsWay) {
    field->setGameScene(GAME_SCENE_0);
    sea().fishes().front()->ChangeState(FISH_STATE_CAUGHT);
    // As the third formation starts, the sea changes and the shells go. No step has run, so the
    // catch has not finished and the 60 can only come from the removal.
    finishClearUpBeforeFormation(2);
    EXPECT_EQ(states().getGameScene(), GAME_SCENE_1);
    EXPECT_EQ(states().getMoney(), 500 + 60);

    // A clear-up that drags on.
    config().setClearUpMaxTime(0);
    placeFish(FISH_SKATE).ChangeState(FISH_STATE_CAUGHT);
    sea().ChangeGroupMode(GROUP_MODE_CLEAR_UP);
    sea().GameLogic();
    // With a limit of 0 the second call already takes the fish out.
    sea().GameLogic();
    EXPECT_EQ(fishCount(), 0);
    EXPECT_EQ(states().getMoney(), 500 + 60 + 80);
}

TEST_F(Sea, TheWaterDriftsThroughAChangeOfSeaAndHoldsWhenPaused) {
    // A scene number that does not exist falls back to the first sea.
    field->setGameScene(static_cast<GAME_SCENE_TYPE>(5));
    EXPECT_EQ(field->scenery.atlasName(), "PlayBg0.plist");
    const Sprite& water = *field->scenery.waterLayer();
    // Read only before the change to sea 2, which has no decoration layer. The water sprite, in
    // contrast, has to survive that change.
    const auto& weed = static_cast<const Sprite&>(*field->scenery.decorationLayer()->children().front());
    stepSeconds(9);
    EXPECT_THAT(water.position(), isAt(490, 240, 0.5F));

    field->scenery.pause();
    const SpriteFrame* weedFrame = weed.frame();
    stepSeconds(1);
    EXPECT_EQ(weed.frame(), weedFrame);
    field->scenery.resume();
    stepSeconds(1);
    EXPECT_NE(weed.frame(), weedFrame);

    field->setGameScene(GAME_SCENE_2);
    stepSeconds(17);
    // From 490 to 310 is 180, or 10 a second for 18 seconds: one after resuming and 17 in the new
    // sea. The paused second does not count, and the change of sea does not start the drift anew.
    EXPECT_THAT(water.position(), isAt(310, 240, 0.5F));
}

}  // namespace
}  // namespace dorvane::test
