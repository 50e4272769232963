// The dialogs that stand over a paused game.
#include <algorithm>
#include <climits>
#include <set>

#include "Classes/core/Assets.h"
#include "Classes/playfield/FishKinds.h"
#include "Classes/popups/DVNMissionScene.h"
#include "Classes/popups/DVNTurntableScene.h"
#include "Classes/popups/DVNUnlockAchScene.h"
#include "Classes/popups/DVNUnlockScene.h"
#include "tests/popups/DialogTest.h"

namespace dorvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Compared with host().bannerState: the pause dialog puts the advert at the bottom, the cannon and
// mission dialogs put it at the top, and btn_resume, unlock_btn_ok and task_btn_accept take it
// back to hidden.
constexpr int kAdHidden = 0;
constexpr int kAdAtTop = 2;
constexpr int kAdAtBottom = 3;

// Starts in play, where a dialog is raised in one of three ways: by a button, by the back key, or
// by a change of state that the game answers while waitFor runs.
class PlayDialogs : public DialogTest {
protected:
    void SetUp() override { launchToPlay(); }

    static AchievementManager& achievements() { return AchievementManager::defaultAchievementManager(); }

    // Two presses, the second while the dialog shrinks.
    void doubleTapAndWait(std::string_view frameKey) {
        tapButton(frameKey);
        step(5);
        tapButton(frameKey);
        // The five steps already run count towards the animation, so the steps after the first
        // press add up to kAnimationSteps. A second press that started the animation afresh would
        // leave the dialog standing.
        step(kAnimationSteps - 5);
    }
};

TEST_F(PlayDialogs, SharedDialogsCloseBackIntoPlay) {
    tapButton("btn_level_1");
    for (const auto& [button, code] :
         {std::pair{"btn_stats1", FORE_LAYER_STATS}, {"btn_achievement1", FORE_LAYER_ACHIEVEMENT}}) {
        stepSeconds(1.5);
        // The button may be gone after the dialog of the round before, so it is looked up each
        // time and btn_level_1 is pressed again only if it is missing.
        if (!findButton(button)) {
            tapButton("btn_level_1");
            stepSeconds(1.5);
        }
        pressAndWait(button);
        EXPECT_EQ(front(), code);
        pressAndWait("btn_close");
        EXPECT_EQ(front(), FORE_LAYER_PLAYING);
    }

    states().setMoney(50);
    // An absence earns one coin for three whole minutes while the purse is under 200, so ten
    // minutes bring 3 coins and 50 becomes 53. Paying once per press would give 56.
    stayAway(10 * kMinute);
    waitFor(FORE_LAYER_PLAY_BONUS);
    EXPECT_TRUE(findLabel("3"));
    doubleTapAndWait("btn_ok_normal");
    EXPECT_EQ(front(), FORE_LAYER_PLAYING);
    EXPECT_EQ(states().getMoney(), 53);
}

// ---- Pause ----

TEST_F(PlayDialogs, EachSwitchFlipsOnlyItselfAndShowsTheStoredSetting) {
    const std::vector<std::string> keys{"btn_music", "btn_sound", "btn_vibration", "btn_effects"};
    const auto settings = [] {
        return std::vector{states().getIsMusic(), states().getIsSound(), states().getIsShake(),
                           states().getIsEffect()};
    };
    const auto looks = [&keys] {
        std::vector<bool> on;
        on.reserve(keys.size());
        // The picture whose name ends in _on is the one shown while the setting is off, so its
        // absence counts as on.
        for (const std::string& key : keys) on.push_back(!findSprite(key + "_on"));
        return on;
    };
    std::vector<bool> expected(keys.size(), true);
    // All four settings start on. The first round switches them off one after another and the
    // second switches them on again; expected is carried along, so a press that touched a
    // neighbour would show at once.
    for (const bool on : {false, true}) {
        back();
        finishAnimation();
        EXPECT_EQ(looks(), expected);
        for (std::size_t index = 0; index < keys.size(); ++index) {
            forgetOutput();
            // Read before the press, because the click follows the setting as it was then.
            // Switching the sound off still clicks and switching it on is silent: the first round
            // clicks for music and sound, the second for vibration and effects.
            const bool soundWasOn = states().getIsSound();
            tapButton(keys[index]);
            expected[index] = on;
            // A touch that is dragged off changes neither the setting nor the look.
            dragOff(*findButton(keys[index]));
            EXPECT_EQ(settings(), expected) << keys[index];
            EXPECT_EQ(looks(), expected) << keys[index];
            EXPECT_EQ(takeEffects(), soundWasOn ? Calls{kClick} : Calls{}) << keys[index];
        }
        EXPECT_EQ(sounds().musicPlaying, on);
        pressAndWait("btn_resume");
    }
}

TEST_F(PlayDialogs, ResumeHidesTheAdvertButTheWayHomeIsFinal) {
    pressAndWait("play_menu_normal");
    EXPECT_EQ(host().bannerState, kAdAtBottom);
    doubleTapAndWait("btn_resume");
    EXPECT_EQ(host().bannerState, kAdHidden);
    EXPECT_EQ(front(), FORE_LAYER_PLAYING);

    back();
    finishAnimation();
    forgetOutput();
    // The first press settles where the dialog leads. The second makes no click, the advert gets
    // no call, and even btn_resume during the animation cannot keep the player from the home
    // screen, which btn_play gives away.
    tapButton("btn_menu");
    tapButton("btn_menu");
    EXPECT_EQ(takeEffects(), Calls{kClick});
    EXPECT_THAT(takeHostCalls(), IsEmpty());
    tapButton("btn_resume");
    finishAnimation();
    EXPECT_TRUE(findButton("btn_play"));
}

// ---- Cannon unlocked, achievement reached ----

TEST_F(PlayDialogs, LevelUpShowsTheCannonThatItUnlocks) {
    for (const auto& [level, picture] :
         {std::pair{10, "unlock_level8"}, {20, "unlock_level9"}, {30, "unlock_level10"}}) {
        SCOPED_TRACE(picture);
        // One level short, with the experience that the next one asks for, so that the game itself
        // makes the step up while waitFor runs. Setting the level outright would pass by the code
        // that announces the cannon.
        states().setLevel(level - 1);
        states().setExp(Config::getLevelUpExp(level));
        waitFor(FORE_LAYER_UNLOCK);
        EXPECT_TRUE(findSprite(picture));
        EXPECT_EQ(host().bannerState, kAdAtTop);
        // Notices that came up on the way are dropped, or their own dialogs could open before the
        // next round's cannon.
        states().getAchNotifyList().clear();

        // Only the button takes the advert away.
        const bool byKey = level == 20;
        byKey ? back() : tapButton("unlock_btn_ok");
        finishAnimation();
        EXPECT_FALSE(find<DVNUnlockScene>());
        EXPECT_EQ(host().bannerState, byKey ? kAdAtTop : kAdHidden);
    }
}

TEST_F(PlayDialogs, EveryWaitingNoticeIsShownAndPaidOnceHoweverOftenOkIsPressed) {
    // One notice of each tier: the last digit of the panel and of the badge is the tier, which
    // pays 20, 100 or 200. The number is the threshold that the title must quote, not the
    // progress, so 12 misses in a row quote 10 and 2e6 coins quote 1000000.
    const struct {
        ACHIEVEMENT_CODES code;
        float progress;
        const char* panel;
        const char* badge;
        const char* number;
        int reward;
    } notices[] = {{ACHIEVEMENT_MISS_STREAK, 12, "unclock_ach_1", "1-1.png", "10 ", 20},
                   {ACHIEVEMENT_PLAY_TIME, 36000, "unclock_ach_2", "7-2.png", " 10!", 100},
                   {ACHIEVEMENT_COINS_SPENT, 2e6F, "unclock_ach_3", "6-3.png", " 1000000 ", 200}};
    // All three are queued before the first dialog opens, so the loop below also proves that they
    // come up one by one in the order in which they were reached.
    for (const auto& notice : notices) achievements().updateAchNum(notice.code, notice.progress);

    for (const auto& notice : notices) {
        SCOPED_TRACE(notice.badge);
        waitFor(FORE_LAYER_UNLOCK_ACH);
        EXPECT_TRUE(findSprite(notice.panel));
        EXPECT_TRUE(findSprite(notice.badge));
        EXPECT_THAT(textsOf<DVNUnlockAchScene>(),
                    ElementsAre("+" + std::to_string(notice.reward), HasSubstr(notice.number)));

        const int money = states().getMoney();
        // The second notice, the one worth 100, is closed by the back key instead of the button.
        // The presses that follow fall into the closing animation; the reward must not arrive
        // before its end, nor more than once.
        notice.reward == 100 ? back() : tapButton("unlock_ach_btn_ok");
        step(5);
        tapButton("unlock_ach_btn_ok");
        back();
        EXPECT_EQ(states().getMoney(), money);
        step(kAnimationSteps - 5);
        EXPECT_EQ(states().getMoney(), money + notice.reward);
        // Unlike the cannon dialog, this one leaves the advert hidden after the back key too.
        EXPECT_EQ(host().bannerState, kAdHidden);
    }
    EXPECT_THAT(states().getAchNotifyList(), IsEmpty());
}

// Only the first %d gives way to the number. Other percent signs, a later %d included, stay as
// they are, so a title passed on to printf as a format would fail here, and a title without %d
// comes back unchanged.
TEST(AchievementTitle, IsTextAndNeverAFormat) {
    EXPECT_EQ(DVNUnlockAchScene::fillTitle("100% of %d, %s%n%d", 7), "100% of 7, %s%n%d");
    EXPECT_EQ(DVNUnlockAchScene::fillTitle("No number", 7), "No number");
}

// ---- The daily mission ----

class MissionDialog : public PlayDialogs {
protected:
    // The top bar has to slide back in first.
    void open() {
        stepSeconds(1.5);
        pressAndWait("play_btn_dailymission_normal");
    }

    static std::vector<std::string> texts() { return textsOf<DVNMissionScene>(); }

    // Takes text, target and picture from the mission's own record, so it serves for a mission
    // that the game chose as well as for one set by the test. The list must match in full: a
    // leftover countdown or a count above 0 fails it.
    static void expectOffered(MISSION_CODES code) {
        const MissionInfo mission = MissionManager::getMissionInfo(code);
        EXPECT_EQ(states().getMissionState(), MISSION_STATE_OFFERED);
        EXPECT_THAT(texts(), ElementsAre(mission.text, "0/" + std::to_string(mission.target)));
        EXPECT_TRUE(findSprite(mission.imageKey));
        EXPECT_TRUE(findButton("task_btn_accept"));
    }
};

TEST_F(MissionDialog, GoesFromOfferToRewardAndPaysOnce) {
    states().setCurMission(MISSION_CATCH_TURTLES);
    open();
    expectOffered(MISSION_CATCH_TURTLES);
    EXPECT_EQ(host().bannerState, kAdAtTop);
    doubleTapAndWait("task_btn_accept");
    EXPECT_EQ(saved()->getMissionState(), MISSION_STATE_ACCEPTED);
    EXPECT_EQ(front(), FORE_LAYER_PLAYING);
    EXPECT_EQ(host().bannerState, kAdHidden);

    MissionManager::updateMission(MISSION_CATCH_TURTLES, 5);
    open();
    EXPECT_TRUE(findLabel("5/5"));
    const int money = states().getMoney();
    doubleTapAndWait("task_btn_getbouns");
    EXPECT_EQ(front(), FORE_LAYER_PLAYING);
    EXPECT_EQ(states().getMoney(), money + 100);
    EXPECT_EQ(achievements().getAchCurNum(ACHIEVEMENT_MISSIONS), 1);
    // Money and state are both looked up in the save. If only the money had been written, the
    // reward could be fetched again after a restart; if only the state, it would be lost.
    EXPECT_EQ(saved()->getMoney(), money + 100);
    EXPECT_EQ(saved()->getMissionState(), MISSION_STATE_SUBMITTED);
}

TEST_F(MissionDialog, GivingUpOffersItAgainAndCallsOffAHide) {
    MissionManager::startMission(MISSION_CATCH_CLOWNFISH);
    MissionManager::updateMission(MISSION_CATCH_CLOWNFISH, 4);
    open();
    EXPECT_TRUE(findLabel("4/10"));
    // This press starts to hide the dialog, and the one on task_btn_giveup comes five steps into
    // the shrinking. The dialog must then stay, at its full scale of 1, and offer the same mission
    // from 0 again.
    tapButton("task_btn_continue");
    step(5);
    tapButton("task_btn_giveup");
    stepSeconds(1);
    expectOffered(MISSION_CATCH_CLOWNFISH);
    EXPECT_EQ(findSprite("task_dailymission")->scale(), 1);
    EXPECT_EQ(saved()->getMissionState(), MISSION_STATE_OFFERED);

    back();
    finishAnimation();
    EXPECT_EQ(front(), FORE_LAYER_PLAYING);
}

TEST_F(MissionDialog, CountsDownToSixOClockAndThenOffersANewMission) {
    states().setMissionState(MISSION_STATE_SUBMITTED);
    states().setCurMission(MISSION_NONE);
    const std::time_t six = localTime(2024, 3, 16, 6);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, which the label must show as 01:02:05. The
    // press below goes without a wait, since steps would run the countdown on.
    setClock(six - 3725);
    tapButton("play_btn_dailymission_normal");
    EXPECT_THAT(texts(), ElementsAre("01:02:05"));
    EXPECT_TRUE(findSprite("task_over"));
    EXPECT_FALSE(findButton("task_btn_accept"));
    EXPECT_EQ(findButton("task_btn_continue")->position(), assets::position("mission_scene_btn_center"));

    // Leaves one second, which the steps then use up, for they move the clock too. The label
    // stands at 00:00:00 first, and the new mission is offered one second later, with its reset at
    // six on the following day.
    advanceClock(3724);
    stepSeconds(1);
    EXPECT_THAT(texts(), ElementsAre("00:00:00"));
    stepSeconds(1);
    expectOffered(states().getCurMission());
    EXPECT_EQ(states().getMissionResetTime(), localTime(2024, 3, 17, 6));
    pressAndWait("task_btn_accept");
    EXPECT_EQ(states().getMissionState(), MISSION_STATE_ACCEPTED);
}

TEST_F(MissionDialog, AResetThatAClockAheadPutYearsAwayIsDueOnceTheClockIsRight) {
    const std::time_t right = now();
    setClock(localTime(2034, 3, 15, 12));
    stepSeconds(1);
    MissionManager::startMission(MISSION_CATCH_WHALE);
    MissionManager::updateMission(MISSION_CATCH_WHALE, 1);
    open();
    pressAndWait("task_btn_getbouns");
    ASSERT_EQ(states().getMissionState(), MISSION_STATE_SUBMITTED);

    // The reward was fetched in 2034, so the stored reset lies about ten years ahead of the right
    // clock. Waiting for it would shut the player out that long; the dialog has to take it as due
    // and set the coming six o'clock instead.
    setClock(right);
    open();
    expectOffered(states().getCurMission());
    EXPECT_EQ(states().getMissionResetTime(), localTime(2024, 3, 16, 6));
}

TEST_F(MissionDialog, OffersAMissionAtOnceWhenThereIsNoneOrItsResetIsOverdue) {
    for (const MISSION_STATES state : {MISSION_STATE_NONE, MISSION_STATE_SUBMITTED}) {
        states().setMissionState(state);
        states().setCurMission(MISSION_NONE);
        states().setMissionResetTime(now() - 1);
        pressAndWait("play_btn_dailymission_normal");
        expectOffered(states().getCurMission());
        // One desk picture means one panel: the offer must not lie over a second panel that was
        // built for the countdown.
        EXPECT_EQ(shownSprites("bg_desk_normal").size(), 1U);
        pressAndWait("task_btn_continue");
        stepSeconds(1.5);
    }
}

// ---- The mermaid ----

class MermaidDialog : public PlayDialogs {
protected:
    void SetUp() override {
        PlayDialogs::SetUp();
        MissionManager::startMission(MISSION_RELEASE_MERMAID);
        mermaid_ = &play().fishesGroup().addFish(FISH_MERMAID, 0, play());
        mermaid_->sprite().setPosition({400, 240});
        // Puts her straight into the state of a caught mermaid, with no shot fired. The mission is
        // started before that, so that the tests can tell whether the player's answer fulfils it.
        mermaid_->ChangeState(FISH_STATE_MERMAID_CAUGHT);
        waitFor(FORE_LAYER_MERMAID);
    }

    // Shares ownership, so she can still be asked whether she was released after the sea has let
    // go of her.
    Ref<DVNFishObj> mermaid_;
};

TEST_F(MermaidDialog, ShowsAMermaidSwimmingInPlaceAndSellsTheCaughtOneOnce) {
    const Ref<Node> onShow = findSprite("mermaid")->children().back();
    std::set<std::string> frames;
    // Long enough for each of the 14 frames to turn up; the set drops repeats. Position and
    // rotation are checked after these steps, when a mermaid who really swam would have moved
    // away.
    for (int steps = 0; steps < 140; ++steps, step())
        frames.insert(dynamic_cast<Sprite&>(*onShow).frame()->name());
    EXPECT_EQ(frames.size(), 14U);
    EXPECT_EQ(onShow->position(), assets::position("mermaid_scene_viewfish2"));
    EXPECT_EQ(onShow->rotation(), 0);

    const int money = states().getMoney();
    doubleTapAndWait("btn_sell");
    // Both presses click, though the sale counts once: after ten seconds the purse has grown by
    // 200, not 400. A sale leaves the mission merely accepted.
    EXPECT_THAT(takeEffects(), ElementsAre(kClick, kClick));
    EXPECT_FALSE(onShow->parent());
    stepSeconds(10);
    EXPECT_EQ(states().getMoney(), money + 200);
    EXPECT_EQ(states().getMissionState(), MISSION_STATE_ACCEPTED);
}

TEST_F(MermaidDialog, ReleasesWithoutAClickAndTheLastPressCounts) {
    tapButton("btn_sell");
    forgetOutput();
    step(5);
    // Pressed while the dialog already shrinks from btn_sell, this answer replaces the sale. The
    // back key after it changes nothing, and the one sound left is sound_meirenyu, without a
    // click.
    tapButton("btn_release");
    back();
    step(kAnimationSteps - 5);
    EXPECT_THAT(takeEffects(), ElementsAre("sound_meirenyu"));
    EXPECT_EQ(front(), FORE_LAYER_PLAYING);
    EXPECT_TRUE(mermaid_->isReleased());
    EXPECT_EQ(states().getMissionState(), MISSION_STATE_REACHED);
}

// ---- The prize wheel ----

struct Prize {
    int index;
    const char* key;
    int spinSteps;
    int coins = 0;
    int energy = 0;
    const char* purchase = nullptr;
};

class Wheel : public DialogTest {
protected:
    // Steps from the moment the picture leaves the wheel until the prize counts as won: after 119
    // of them the wheel still stands, and the 120th closes it or brings up the offer.
    static constexpr int kGlideSteps = 120;

    void SetUp() override {
        launchToHome();
        states().setEnergy(480);
        tapButton("btn_play");
        stepSeconds(1);
        ASSERT_EQ(front(), FORE_LAYER_TURNTABLE);
    }

    // Answers the steps until the prize's picture leaves the wheel.
    int spinTo(int index, const Sprite& picture) {
        drawWheelPrize(index);

        const Node* wheel = picture.parent();
        tapButton("btn_go");
        int steps = 0;
        // The picture gets another parent when the wheel stops, which ends the loop. The limit
        // keeps a wheel that does not stop from hanging the test; the 1000 then returned matches
        // no expected count.
        for (; picture.parent() == wheel && steps < 1000; ++steps) {
            // Neither may disturb the spin.
            tapButton("btn_go");
            back();
            // Taken before each step, so that after the loop it holds the last place on the wheel
            // itself.
            onWheel_ = centerOnScreen(picture);
            step();
        }
        return steps;
    }

    Point onWheel_;  // where the picture stood before the last step
};

class WheelPrize : public Wheel, public testing::WithParamInterface<Prize> {};

TEST_P(WheelPrize, StopsAtTheTopAndIsPaidOnce) {
    const Prize& prize = GetParam();
    const Sprite& picture = *findSprite(prize.key);
    const int money = states().getMoney();

    EXPECT_EQ(spinTo(prize.index, picture), prize.spinSteps);
    // The ten prizes stand 36 degrees apart, so prize 0 stops at 630 degrees, prize 5 at 450 and
    // prize 9 at 306. A smaller turn also takes fewer steps, from 306 down to 274.
    EXPECT_EQ(findSprite("turntable")->rotation(), 630 - 36 * prize.index);
    EXPECT_EQ(centerOnScreen(picture), (Point{400, 390}));
    // The last place on the wheel must lie close to where the picture hangs once it has left, or
    // the change of parent would show as a jump.
    EXPECT_NEAR(onWheel_.x, 400, 3);
    EXPECT_NEAR(onWheel_.y, 390, 1);

    step(kGlideSteps - 1);
    EXPECT_TRUE(findSprite("turntable"));
    EXPECT_EQ(states().getLastBonusTime(), 0);
    step();
    const std::time_t won = now();
    EXPECT_EQ(findSprite("turntable") != nullptr, prize.purchase != nullptr);

    forgetOutput();
    if (prize.purchase) {
        tapButton("btn_goshop");
        pressAndWait("btn_goshop");
        EXPECT_THAT(takeHostCalls(), ElementsAre(prize.purchase));
    } else {
        stepSeconds(1);
        EXPECT_EQ(std::ranges::count(takeEffects(), "sound_huodejinbi"), prize.coins > 0 ? 1 : 0);
    }
    EXPECT_EQ(front(), FORE_LAYER_PLAYING);
    EXPECT_EQ(states().getLastBonusTime(), won);
    EXPECT_EQ(states().getMoney(), money + prize.coins);
    EXPECT_EQ(states().getEnergy(), 480 + prize.energy);
}

INSTANTIATE_TEST_SUITE_P(
    AllTen, WheelPrize,
    testing::Values(Prize{0, "free_30", 306, 30}, Prize{1, "extra_10", 303, 0, 0, "buyChips 0.9"},
                    Prize{2, "free_100", 299, 100}, Prize{3, "free_80", 296, 80},
                    Prize{4, "extra_40", 292, 0, 0, "buyChips 0.6"}, Prize{5, "pow_10", 288, 0, 10},
                    Prize{6, "free_50", 285, 50}, Prize{7, "pow_50", 281, 0, 50},
                    Prize{8, "extra_20", 278, 0, 0, "buyChips 0.8"}, Prize{9, "pow_100", 274, 0, 100}),
    [](const auto& info) { return info.param.key; });

TEST_F(Wheel, AGameThatEndsWhileThePrizeIsInFlightHasNotUsedUpTheDay) {
    const int money = states().getMoney();
    spinTo(2, *findSprite("free_100"));
    // Thirty steps past the glide the prize is still under way. The save must then hold neither
    // the coins nor the used day; with the day alone, the player would lose the prize.
    step(kGlideSteps + 30);
    enterBackground();
    EXPECT_EQ(saved()->getMoney(), money);
    EXPECT_EQ(saved()->getLastBonusTime(), 0);
}

TEST_F(Wheel, APrizeStopsAtTheLargestNumber) {
    // One below the limit, so that adding 30 coins or 10 energy would overflow an int; both must
    // stop at INT_MAX. The wheel is opened by hand for the second prize.
    states().setMoney(INT_MAX - 1);
    states().setEnergy(INT_MAX - 1);
    for (const auto& [index, key] : {std::pair{0, "free_30"}, {5, "pow_10"}}) {
        spinTo(index, *findSprite(key));
        waitFor(FORE_LAYER_PLAYING);
        play().popupTurntable();
        finishAnimation();
    }
    EXPECT_EQ(states().getMoney(), INT_MAX);
    EXPECT_EQ(states().getEnergy(), INT_MAX);
}

TEST_F(Wheel, DeclinedOfferBuysNothingAndUsesUpTheDay) {
    spinTo(4, *findSprite("extra_40"));
    step(kGlideSteps);
    const std::time_t won = now();
    forgetOutput();
    pressAndWait("btn_nothanks");
    EXPECT_THAT(takeHostCalls(), IsEmpty());
    EXPECT_FALSE(find<DVNTurntableScene>());
    // The offer's atlas must leave the cache together with the dialog.
    EXPECT_FALSE(SpriteFrameCache::get().hasAtlas("GoToShopScene.plist"));
    EXPECT_EQ(states().getLastBonusTime(), won);
}

}  // namespace
}  // namespace dorvane::test
