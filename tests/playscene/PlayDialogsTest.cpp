// Interruptions of play: pausing, the back key, and the dialogs that come unasked.
#include <algorithm>
#include <vector>

#include "Classes/core/Assets.h"
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/FishKinds.h"
#include "Classes/popups/DVNBonusScene.h"
#include "tests/support/ScreenTest.h"

namespace dorvane::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Plays the stage through taps, the back key and a clock that can be moved, and checks that a
// dialog stops the sea and its seconds and that coins which are won reach the purse and the save
// once. The fixture's helpers read the scene tree to tell where the control bar rests, how many
// dialogs are open and where the sea's sprites stand. Dialogs take steps to open and shrink and
// the bar slides out and in, so the waits between two taps are part of each scenario and decide
// which state the next tap meets.
class PlayDialogsTest : public ScreenTest {
public:
    static float barHeight() { return findSprite("play_game_0")->parent()->position().y; }
    // The comparison is exact, so it holds only once the bar has come to rest. While the bar is
    // sliding, both this and barIsOut() are false.
    static bool barIsIn() { return barHeight() == assets::position("playscene_controlbox_normal").y; }
    static bool barIsOut() { return barHeight() == assets::position("playscene_controlbox_hide").y; }

    static int openDialogs() {
        return static_cast<int>(std::ranges::count(scene()->children(), ZOrder::Dialog,
                                                   [](const auto& child) { return child->zOrder(); }));
    }

    // Where everything in the sea is, how large, and which picture it shows.
    static std::vector<std::string> seaSnapshot() {
        // Climbs from a sprite to its ancestor directly under the scene and leaves out the bar and
        // the dialogs, which go on moving while the sea is held. What remains can be compared as a
        // list, so a change in drawing order counts as a difference too.
        std::vector<std::string> lines;
        for (const Sprite* sprite : shown<Sprite>()) {
            const Node* top = sprite;
            while (top->parent() != scene()) top = top->parent();
            if (top->zOrder() == ZOrder::ControlBox || top->zOrder() == ZOrder::Dialog) continue;
            lines.push_back(format("%s %g,%g x%g", sprite->frame()->name().c_str(), sprite->position().x,
                                   sprite->position().y, sprite->scale()));
        }
        return lines;
    }

    void tapBehindBadge(const char* button) {
        // The two buttons behind the badge do not exist until it has been tapped, and they need a
        // moment to unfold before a tap can reach them.
        tapButton("btn_level_1");
        stepSeconds(0.3);
        tapButton(button);
    }

    static void earnAchievement(ACHIEVEMENT_CODES code, float value) {
        // A failed ASSERT leaves just this helper, and the test that called it runs on.
        ASSERT_TRUE(AchievementManager::defaultAchievementManager().updateAchNum(code, value));
    }

    Ref<DVNFishObj> catchMermaid() { return &catchInMidSea(FISH_MERMAID, FISH_STATE_MERMAID_CAUGHT); }
};

TEST_F(PlayDialogsTest, PausingSavesAndHoldsTheWholeSeaUntilTheGameResumes) {
    // With the missile already on the cannon, the tap below launches it without any energy having
    // to be collected first.
    startAtHome([](GameStates& player) { player.setCurGunType(PLAY_GUN_MISSILE); });
    tapButton("btn_play");
    stepSeconds(6);
    tap({600, 300});
    step(20);
    ASSERT_TRUE(play().gun().missile());

    tapButton("play_menu_normal");
    // Entering the stage counts one second by itself and the six played make 7; the 20 steps after
    // them do not complete another.
    EXPECT_EQ(saved()->getTotalGameTime(), 7);
    const auto before = seaSnapshot();
    stepSeconds(5.3);
    EXPECT_EQ(seaSnapshot(), before);
    EXPECT_EQ(states().getTotalGameTime(), 7);
    EXPECT_TRUE(barIsOut());

    // Taken while the game is paused, to show further down that the water drifts again after the
    // resume.
    const Point water = play().scenery().waterLayer()->position();
    tapButton("btn_resume");
    waitForDialog();
    waitForBars();
    EXPECT_TRUE(barIsIn());
    EXPECT_EQ(states().getTotalGameTime(), 8);
    EXPECT_NE(play().scenery().waterLayer()->position(), water);
    EXPECT_TRUE(stepUntil([] { return play().gun().missile() == nullptr; }, 600));
}

TEST_F(PlayDialogsTest, TheBarsButtonsAreDeafWhileTheySlideAwayFromADialog) {
    startInEmptySea();
    waitForBars();
    // Unfolds the badge first, so that the stats and achievement buttons exist and can be tapped
    // while they slide away with the bar.
    tapButton("btn_level_1");
    stepSeconds(0.3);
    tapButton("play_btn_dailymission_normal");
    // Drops the click of the tap that opened the dialog; whatever is heard or sent from here on
    // comes from the buttons under test.
    forgetOutput();

    for (const char* button : {"play_menu_normal", "btn_level_1", "btn_stats1", "btn_achievement1",
                               "play_btn_shop_normal", "play_btn_dailymission_normal"}) {
        tapButton(button);
    }
    EXPECT_THAT(takeEffects(), IsEmpty());
    EXPECT_THAT(takeHostCalls(), IsEmpty());
    EXPECT_EQ(front(), FORE_LAYER_MISSION);
    EXPECT_EQ(openDialogs(), 1);
}

TEST_F(PlayDialogsTest, ATapOnADialogThatHasJustOpenedFiresNoShotAfterIt) {
    startInEmptySea();
    waitForBars();
    tapBehindBadge("btn_achievement1");
    tap(*findSprite("1-0.png"));
    waitForDialog();
    back();
    waitForBars();
    // A shot of the first cannon costs 1 coin, so a tap that was kept until the dialog had closed
    // would leave 499.
    EXPECT_EQ(states().getMoney(), 500);
}

TEST_F(PlayDialogsTest, ASeaThatComesInTheSecondThatOpensADialogStandsStillToo) {
    startInEmptySea([](GameStates& player) { player.setMoney(10); });
    // Ten minutes away with 10 coins in the purse owe a bonus, and the sea change is set for the
    // same second. The new sea thus arrives together with the dialog that has to hold it.
    stayAway(10 * kMinute);
    changeSeaWithTheNextSecond(GAME_SCENE_0);
    waitFor(FORE_LAYER_PLAY_BONUS);
    ASSERT_TRUE(findSprite("play_bg_normal_0"));

    const auto before = seaSnapshot();
    // Longer than a second, so that at least one whole second passes in which the held game could
    // have moved on.
    stepSeconds(1.3);
    EXPECT_EQ(seaSnapshot(), before);
}

TEST_F(PlayDialogsTest, TheBackKeyClosesEachDialogAndPlayGoesOn) {
    startInEmptySea([](GameStates& player) { player.setLevel(18); });
    struct Case {
        FORE_LAYER_TYPE code;
        std::function<void()> open;
        Calls sounds;
    };
    // The order matters: the level-up of the unlock case also earns the achievement, whose notice
    // then opens by itself in the last case, with nothing left for its open function to do.
    const std::vector<Case> cases{
        {FORE_LAYER_PAUSE, [] { back(); }, {kClick}},
        {FORE_LAYER_STATS, [this] { tapBehindBadge("btn_stats1"); }, {kClick}},
        {FORE_LAYER_ACHIEVEMENT, [this] { tapBehindBadge("btn_achievement1"); }, {kClick}},
        {FORE_LAYER_MISSION, [] { tapButton("play_btn_dailymission_normal"); }, {kClick}},
        {FORE_LAYER_MERMAID, [this] { catchMermaid(); }, {}},
        {FORE_LAYER_PLAY_BONUS,
         [this] {
             // The bonus fills the purse up to 200 coins at most, so the 500 of the start would
             // earn nothing and open no dialog.
             states().setMoney(10);
             stayAway(10 * kMinute);
         },
         {kClick}},
        {FORE_LAYER_UNLOCK, [] { states().setExp(Config::getLevelUpExp(19)); }, {kClick}},
        // That level-up has earned it.
        {FORE_LAYER_UNLOCK_ACH, [] {}, {kClick, kClick}},
    };
    waitForBars();
    for (const Case& dialog : cases) {
        SCOPED_TRACE(dialog.code);
        if (dialog.code != FORE_LAYER_UNLOCK_ACH) waitForBars();
        dialog.open();
        waitFor(dialog.code);
        EXPECT_TRUE(play().isPaused() && play().isPopupOpen() && barIsOut());
        EXPECT_EQ(openDialogs(), 1);

        // Forgets the sounds of the opening, so that the list compared next holds those of the
        // back key alone.
        forgetOutput();
        back();
        EXPECT_EQ(takeEffects(), dialog.sounds);
        // An impatient second press, unless the first has closed it at once.
        step(5);
        // In open play the back key opens the pause dialog, so a second press after the dialog has
        // gone would open a new one instead of testing this one.
        if (front() == dialog.code) back();
        ASSERT_TRUE(stepUntil([] { return front() == FORE_LAYER_PLAYING; }, 30));
        EXPECT_FALSE(play().isPaused() || play().isPopupOpen());
        EXPECT_EQ(openDialogs(), 0);
    }
}

TEST_F(PlayDialogsTest, NoticesWaitForThePauseToEndAndEachIsPaidOnce) {
    startInEmptySea();
    // Pauses before the achievements are earned, so that both notices have to queue behind the
    // pause dialog.
    back();
    earnAchievement(ACHIEVEMENT_FISH_IN_NET, 4);
    earnAchievement(ACHIEVEMENT_KINDS_IN_NET, 5);
    stepSeconds(3);
    EXPECT_EQ(front(), FORE_LAYER_PAUSE);
    back();

    // The first notice pays 20 and the second 100, so 500 becomes 520 and then 620. The second
    // back press falls while the dialog is closing and must not pay again.
    for (const int money : {520, 620}) {
        waitFor(FORE_LAYER_UNLOCK_ACH);
        back();
        back();
        waitForDialog();
        EXPECT_EQ(states().getMoney(), money);
    }
    stepSeconds(3);
    EXPECT_EQ(front(), FORE_LAYER_PLAYING);
}

TEST_F(PlayDialogsTest, OfTwoMermaidsCaughtTogetherOneIsSoldAndOneReleased) {
    startInEmptySea();
    // The mission has to be running before the release, or the release would not bring it to its
    // target.
    MissionManager::startMission(MISSION_RELEASE_MERMAID);
    const auto first = catchMermaid();
    const auto second = catchMermaid();

    waitFor(FORE_LAYER_MERMAID);
    tapButton("btn_sell");
    waitForDialog();
    EXPECT_EQ(first->state(), FISH_STATE_CAUGHT);
    // A sale does not count for a mission that asks for a release, so the state moves on only
    // after the second mermaid's answer.
    EXPECT_EQ(states().getMissionState(), MISSION_STATE_ACCEPTED);

    waitFor(FORE_LAYER_MERMAID);
    forgetOutput();
    back();
    waitForDialog();
    EXPECT_THAT(takeEffects(), ElementsAre("sound_meirenyu"));
    EXPECT_TRUE(second->isReleased());
    EXPECT_EQ(second->targetSpeed(), 60);
    EXPECT_EQ(states().getMissionState(), MISSION_STATE_REACHED);

    // Gives the sold mermaid time to fade and pay her 200 coins. The released one pays nothing,
    // hence 700 and not 900.
    stepSeconds(3);
    EXPECT_EQ(states().getMoney(), 700);
}

// ---- What is won and not yet shown ----

TEST_F(PlayDialogsTest, NoticesOpenOrQueuedAreSavedAsPaidAndArePaidOnce) {
    startInEmptySea();
    earnAchievement(ACHIEVEMENT_FISH_IN_NET, 12);
    earnAchievement(ACHIEVEMENT_KINDS_IN_NET, 5);
    waitFor(FORE_LAYER_UNLOCK_ACH);
    enterBackground();
    // The two notices are worth 200 and 100, so the save holds 500 + 300 although the purse in
    // play still has 500.
    EXPECT_EQ(saved()->getMoney(), 800);
    EXPECT_EQ(saved()->getTotalScore(), 300) << "the coins of a notice count as won";
    EXPECT_EQ(states().getMoney(), 500);

    // Collected, and away before the dialog has shrunk.
    enterForeground();
    back();
    step(5);
    enterBackground();
    EXPECT_EQ(saved()->getMoney(), 800);

    enterForeground();
    waitFor(FORE_LAYER_UNLOCK_ACH);
    // The first notice has now been paid in play and the second has not: 500 + 200. The save
    // counts both and so stays at 800.
    EXPECT_EQ(states().getMoney(), 700);
    EXPECT_EQ(saved()->getMoney(), 800);
    shutDown();
    EXPECT_EQ(saved()->getMoney(), 800);
    EXPECT_EQ(saved()->getTotalScore(), 300);
}

TEST_F(PlayDialogsTest, AMermaidSoldOrAwaitingHerAnswerIsPaidWhereverThePlayerGoes) {
    startInEmptySea();
    catchMermaid();
    waitFor(FORE_LAYER_MERMAID);
    tapButton("btn_sell");
    waitForDialog();
    enterBackground();
    EXPECT_EQ(states().getMoney(), 500) << "she is still fading";
    EXPECT_EQ(saved()->getMoney(), 700);

    enterForeground();
    // Leaving the stage pays at once for the mermaid that was still fading, and the save made
    // before does not make her pay twice.
    leaveForHome();
    EXPECT_EQ(states().getMoney(), 700);
    EXPECT_EQ(saved()->getMoney(), 700);

    tapButton("btn_play");
    waitForBars();
    catchMermaid();
    waitFor(FORE_LAYER_MERMAID);
    // Here the game ends while the question is still open, and she counts as sold: 700 + 200.
    shutDown();
    EXPECT_EQ(saved()->getMoney(), 900);
}

TEST_F(PlayDialogsTest, AReachedMissionIsPaidWhenItIsHandedIn) {
    openReachedMission();
    tapButton("task_btn_getbouns");
    EXPECT_EQ(states().getMoney(), 600);
}

// ---- The offline bonus ----

TEST_F(PlayDialogsTest, TimeInTheBackgroundEarnsACoinForEveryThreeMinutesUpToTwoHundred) {
    startInEmptySea();
    struct Case {
        int money;
        std::time_t secondsAway;
        int bonus;
    };
    // Ten minutes hold three full spans of three minutes and pay 3. An hour would pay 20, but 199
    // coins leave room for 1 and 200 for none. Two minutes fall short of a span, and a clock that
    // went back pays nothing.
    for (const auto [money, secondsAway, bonus] :
         {Case{150, 10 * kMinute, 3}, Case{199, 60 * kMinute, 1}, Case{200, 60 * kMinute, 0},
          Case{150, 2 * kMinute, 0}, Case{150, -60 * kMinute, 0}}) {
        SCOPED_TRACE(testing::Message() << money << " coins, " << secondsAway << " s");
        states().setMoney(money);
        stayAway(secondsAway);
        stepSeconds(1);
        EXPECT_EQ(states().getMoney(), money + bonus);
        EXPECT_EQ(find<DVNBonusScene>() != nullptr, bonus > 0);
        if (bonus == 0) continue;

        EXPECT_THAT(shownTexts(), Contains(std::to_string(bonus)));
        waitForDialog();
        // The coins were paid when the dialog opened, so confirming it must leave the purse as it
        // is.
        tapButton("btn_ok_normal");
        stepSeconds(3);
        EXPECT_EQ(states().getMoney(), money + bonus);
    }
}

TEST_F(PlayDialogsTest, AnAbsenceThatNoSecondHasCountedLastsUntilOneDoes) {
    startInEmptySea([](GameStates& player) { player.setMoney(0); });
    back();
    // The pause dialog is open, so no second is counted that could turn this absence into a bonus.
    stayAway(600 * kMinute);
    waitForDialog();
    // Five seconds. If this short absence replaced the long one, nothing would be paid; kept
    // together they give 600 / 3 = 200 coins.
    stayAway(5);
    back();
    ASSERT_TRUE(stepUntil([] { return find<DVNBonusScene>() != nullptr; }, 2 * kStepsPerSecond));
    EXPECT_EQ(states().getMoney(), 200);
    // Counted, it is gone, even for a start from this save.
    EXPECT_EQ(saved()->getCloseTime(), now());
}

TEST_F(PlayDialogsTest, OnlyTheTimeAwayCountsAndNotTheHoursInTheGameAroundIt) {
    startInEmptySea([](GameStates& player) { player.setMoney(0); });
    back();
    waitForDialog();
    stayAway(2 * kMinute);
    advanceClock(600 * kMinute);  // ten hours with the pause dialog open
    stayAway(2 * kMinute);
    advanceClock(600 * kMinute);
    back();
    ASSERT_TRUE(stepUntil([] { return find<DVNBonusScene>() != nullptr; }, 2 * kStepsPerSecond));
    // Two absences of two minutes make four, which is one full span. Either alone would pay 0, and
    // the twenty hours spent in the game would have filled the purse to 200.
    EXPECT_EQ(states().getMoney(), 1);
}

// A clock put back while the game was away makes that absence last no time, and takes none from the next.
TEST_F(PlayDialogsTest, AClockPutBackWhileAwayTakesNothingFromTheNextAbsence) {
    startInEmptySea([](GameStates& player) { player.setMoney(0); });
    back();
    waitForDialog();
    stayAway(-60 * kMinute);
    stayAway(30 * kMinute);
    back();
    ASSERT_TRUE(stepUntil([] { return find<DVNBonusScene>() != nullptr; }, 2 * kStepsPerSecond));
    // The 30 minutes pay 10. Had the hour put back been subtracted from them, the sum would be
    // negative and pay nothing.
    EXPECT_EQ(states().getMoney(), 10);
}

TEST_F(PlayDialogsTest, TheBonusNeverTakesTheBackKeyFromAnotherDialog) {
    startInEmptySea([](GameStates& player) { player.setMoney(100); });
    back();
    stayAway(30 * kMinute);
    // Asks for the bonus directly, since the paused game counts no second that would do so. The
    // request must not put a second dialog on top of the first.
    play().popupBonusScene();
    stepSeconds(2);
    EXPECT_EQ(front(), FORE_LAYER_PAUSE);
    EXPECT_EQ(openDialogs(), 1);

    back();
    waitFor(FORE_LAYER_PLAY_BONUS);
    EXPECT_EQ(states().getMoney(), 110);
}

// ---- Entering the stage ----

TEST_F(PlayDialogsTest, ADialogOpenedByTheConstructionHoldsTheGameUntilItCloses) {
    // The experience is enough for level 10, so the second counted on entering already opens the
    // cannon's dialog. A last spin at time 0 makes the wheel due as well, and the two must not
    // open together.
    startInEmptySea([](GameStates& player) {
        player.setLevel(9);
        player.setExp(1000);
        player.setLastBonusTime(0);
    });
    stepSeconds(3);
    EXPECT_EQ(front(), FORE_LAYER_UNLOCK);
    EXPECT_EQ(openDialogs(), 1) << "the wheel waits for the next game";
    EXPECT_TRUE(barIsOut());
    // The one second is that of the entry; the three that passed behind the dialog are not
    // counted.
    EXPECT_EQ(states().getTotalGameTime(), 1);

    back();
    waitFor(FORE_LAYER_UNLOCK_ACH);
    back();
    waitForDialog();
    waitForBars();
    EXPECT_TRUE(barIsIn());
    EXPECT_EQ(states().getTotalGameTime(), 3);
}

TEST_F(PlayDialogsTest, TheWheelIsOfferedOnceOnEveryNewDateAndIgnoresTheBackKey) {
    startAtHome();
    struct Case {
        std::time_t lastSpin;
        bool offered;
    };
    // Apart from today, the dates each share something with 15 March 2024 or lie later in their
    // year: the day of the month, the day and month, or a day past it in 2023. A comparison of
    // less than the whole date would refuse one of them.
    for (const auto [lastSpin, offered] :
         {Case{localTime(2024, 3, 15), false}, Case{localTime(2024, 3, 14, 23, 59, 59), true},
          Case{localTime(2024, 2, 15), true}, Case{localTime(2023, 3, 15), true},
          Case{localTime(2023, 3, 16), true}}) {
        SCOPED_TRACE(lastSpin);
        states().setLastBonusTime(lastSpin);
        tapButton("btn_play");
        ASSERT_EQ(front(), offered ? FORE_LAYER_TURNTABLE : FORE_LAYER_PLAYING);
        if (offered) {
            forgetOutput();
            back();
            stepSeconds(1);
            EXPECT_EQ(front(), FORE_LAYER_TURNTABLE);
            EXPECT_THAT(takeEffects(), IsEmpty());

            tapButton("btn_go");
            // The prize decides how a spin ends: play goes on directly, or a dialog asks something
            // first and has to be declined. Both endings are accepted here.
            stepUntil([] { return front() == FORE_LAYER_PLAYING || findButton("btn_nothanks"); });
            waitForDialog();
            if (findButton("btn_nothanks")) tapButton("btn_nothanks");
            waitFor(FORE_LAYER_PLAYING);
        }
        leaveForHome();
    }
}

TEST_F(PlayDialogsTest, ASpinDatedMoreThanADayAheadIsTodaysAndTheWheelComesBackTomorrow) {
    startAtHome();
    // One second more than a day ahead, and then exactly ten years.
    for (const std::time_t ahead : {24 * kMinute * 60 + 1, localTime(2034, 3, 15) - now()}) {
        SCOPED_TRACE(ahead);
        states().setLastBonusTime(now() + ahead);
        tapButton("btn_play");
        ASSERT_EQ(front(), FORE_LAYER_PLAYING);
        leaveForHome();
    }
    // The stamp set last lies in 2034, and it must not hold the wheel back once the next day has
    // come.
    setClock(localTime(2024, 3, 16));
    tapButton("btn_play");
    EXPECT_EQ(front(), FORE_LAYER_TURNTABLE);
}

}  // namespace
}  // namespace dorvane::test
