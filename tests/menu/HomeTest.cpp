// The home screen: its sea, its buttons, what comes in front of it, and the way to play and back.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "Classes/core/Assets.h"
#include "Classes/popups/DVNBonusScene.h"
#include "Classes/popups/DVNRateScene.h"
#include "Classes/popups/RecommendLayer.h"
#include "engine/scene/Director.h"
#include "tests/support/ScreenTest.h"

namespace dorvane::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

constexpr Point kOpenWater{780, 460};

// Something that the player can bring to the front.
struct Overlay {
    FORE_LAYER_TYPE code;
    const char* openedBy;  // null for the back key
    const char* closedBy;
};

// The settings panel has to stay first, because two tests open it as kOverlays[0]. Its button both
// opens and closes it, and the exit dialog is the one entry that the back key opens.
constexpr std::array kOverlays{
    Overlay{FORE_LAYER_SETTING, "btn_setting", "btn_setting"},
    Overlay{FORE_LAYER_HELP, "btn_help", "btn_close"},
    Overlay{FORE_LAYER_STATS, "btn_stats", "btn_close"},
    Overlay{FORE_LAYER_ACHIEVEMENT, "btn_achievement", "btn_close"},
    Overlay{FORE_LAYER_QUIT, nullptr, "quit_button_cancel"},
};

class HomeTest : public ScreenTest {
public:
    // The wait lets the dialog finish appearing before a test taps anything in it. With something
    // already in front, the back key would close that instead, so call this from the bare home
    // screen.
    void open(const Overlay& overlay) {
        overlay.openedBy ? tapButton(overlay.openedBy) : back();
        waitForDialog();
    }

    static bool buttonsWork() { return findButton("btn_play")->isEnabled(); }
    static std::size_t shownButtons() { return shown<MenuItem>().size(); }

    // The count of eight also catches a dialog that has let go of the front but left a button of
    // its own behind.
    static void expectNothingInFront() {
        EXPECT_EQ(front(), FORE_LAYER_NONE);
        EXPECT_TRUE(buttonsWork());
        EXPECT_EQ(shownButtons(), 8U);
    }

    // Up to the frame in which the bonus is paid.
    void earnBonus(int coins) {
        // One coin is earned for three whole minutes, so 5 coins take 15 minutes away. The money
        // starts at 0 because the bonus stops at 200 coins. There is no wait for the dialog, so a
        // test gets it while it is still opening.
        states().setMoney(0);
        stayAway(3 * kMinute * coins);
        step();
    }
};

// ---- The sea ----

TEST_F(HomeTest, ASchoolComesEverySixSecondsUnlessTheSeaIsCrowded) {
    startAtHome();
    std::vector<int> schoolSeconds;
    for (int second = 1; second <= 8; ++second) {
        // The newest fish is last in the list. Holding it in a Ref keeps its memory from being
        // reused, so a different pointer a second later means a new arrival.
        const Ref<DVNFishObj> youngest = home().fishes().back();
        stepSeconds(1);
        if (home().fishes().back() != youngest) schoolSeconds.push_back(second);
    }
    EXPECT_THAT(schoolSeconds, ElementsAre(1, 7));

    // Twenty schools are added by hand, without the timer, so AddFishes itself has to hold the
    // list back: above 20 fish, but no more than 32.
    for (int school = 0; school < 20; ++school) home().AddFishes(home());
    EXPECT_GT(home().fishes().size(), 20U);
    EXPECT_LE(home().fishes().size(), 32U);
}

TEST_F(HomeTest, FishThatHaveSwumOffAreDroppedButTheShellsStay) {
    startAtHome();
    stepSeconds(1);
    const Ref<DVNFishObj> shell = home().fishes().front();
    const Ref<DVNFishObj> fish = home().fishes().back();
    // A shell that is set to dead has to come back to another state and keep its place at the
    // front, while the fish, which is left alone, goes once it has swum off.
    shell->ChangeState(FISH_STATE_DEAD);

    EXPECT_TRUE(stepUntil([&] { return std::ranges::count(home().fishes(), fish) == 0; }));
    EXPECT_EQ(home().fishes().front(), shell);
    EXPECT_NE(shell->state(), FISH_STATE_DEAD);
}

// ---- The buttons ----

TEST_F(HomeTest, ThreeButtonsClickAndCallTheHost) {
    startAtHome();
    forgetOutput();
    tapButton("btn_rate");
    tapButton("btn_blistershop");
    setenv("DORVANE_WEB_HOST", "games.example", 1);
    tapButton("btn_more");
    setenv("DORVANE_WEB_HOST", "", 1);
    EXPECT_THAT(takeHostCalls(), ElementsAre(StartsWith("openURL market://details?id="), "buyChips 1",
                                             EndsWith("/moregames/index.html")));
    EXPECT_THAT(takeEffects(), ElementsAre(kClick, kClick, kClick));
}

TEST_F(HomeTest, TwoButtonsKeepBobbingThroughTheirRangeEvenUnderADialog) {
    startAtHome();
    tapButton("btn_help");
    struct Case {
        const char* button;
        const char* place;
        float range;
        float speed;
    };
    for (const Case& bob : {Case{"btn_more", "menu_scene_btn_more", 5, 0.06F},
                            Case{"btn_blistershop", "menu_scene_btn_item", 12, 0.3F}}) {
        const MenuItem* button = findButton(bob.button);
        std::vector<float> rises;
        // At 0.06 a frame, going from -5 to 5 and back takes 20 / 0.06, about 333 frames, so 400
        // frames show both ends of even the slower button.
        for (int frame = 0; frame < 400; ++frame) {
            step();
            rises.push_back(button->position().y - assets::position(bob.place).y);
        }
        // The turn can come up to one frame's move away from the end of the range, hence a
        // tolerance of the speed plus a little for rounding.
        EXPECT_NEAR(std::ranges::min(rises), -bob.range, bob.speed + 0.01);
        EXPECT_NEAR(std::ranges::max(rises), bob.range, bob.speed + 0.01);
    }
}

TEST_F(HomeTest, EachOverlayHoldsTheButtonsUntilItsOwnButtonOrTheBackKeyClosesIt) {
    startAtHome();
    for (const Overlay& overlay : kOverlays) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(format("overlay %d, by key %d", overlay.code, byKey));
            open(overlay);
            EXPECT_EQ(front(), overlay.code);
            EXPECT_FALSE(buttonsWork());

            forgetOutput();
            byKey ? back() : tapButton(overlay.closedBy);
            // The exit dialog hears the key as well as the screen does.
            EXPECT_EQ(takeEffects(), Calls(byKey && overlay.code == FORE_LAYER_QUIT ? 2 : 1, kClick));
            waitForDialog();
            expectNothingInFront();
        }
    }
}

TEST_F(HomeTest, TheAdvertReturnsAfterTheExitDialogAndItsExitButtonEndsTheGame) {
    startAtHome();
    EXPECT_NE(host().bannerState, 0);
    back();
    EXPECT_EQ(host().bannerState, 0);
    back();
    stepSeconds(1);
    EXPECT_NE(host().bannerState, 0);

    back();
    tapButton("quit_button_exit");
    EXPECT_TRUE(Director::get().hasEnded());
}

// ---- The settings panel ----

TEST_F(HomeTest, EachSwitchFlipsItsOwnSettingAndAlwaysShowsIt) {
    startAtHome([](GameStates& player) { player.setIsShake(false); });
    open(kOverlays[0]);
    const std::array<std::string, 4> switches{"btn_music", "btn_sound", "btn_vibration", "btn_effects"};
    std::array expected{true, true, false, true};

    for (std::size_t i = 0; i < switches.size(); ++i) {
        SCOPED_TRACE(switches[i]);
        tapButton(switches[i]);
        expected[i] = !expected[i];

        // A touch that is dragged off changes neither the setting nor the look.
        dragOff(*findButton(switches[i]));
        // The names run against the setting: a switch that is on shows the plain frame, and one
        // that is off shows the frame with _on. Music starts on, so after its tap btn_music_on is
        // looked for.
        EXPECT_TRUE(findSprite(expected[i] ? switches[i] : switches[i] + "_on"));
        EXPECT_EQ((std::array{states().getIsMusic(), states().getIsSound(), states().getIsShake(),
                              states().getIsEffect()}),
                  expected);
    }
    EXPECT_FALSE(sounds().musicPlaying);
    EXPECT_EQ(front(), FORE_LAYER_SETTING);
}

TEST_F(HomeTest, ATouchBesideTheSwitchesOnlyClosesThePanel) {
    startAtHome();
    open(kOverlays[0]);
    forgetOutput();
    // The shop button lies under the open panel. Its tap closes the panel and goes no further, or
    // the host would have been asked for chips.
    tapButton("btn_blistershop");
    expectNothingInFront();
    EXPECT_THAT(takeHostCalls(), IsEmpty());
}

// ---- The offline bonus ----

TEST_F(HomeTest, TheTimeSinceTheLastRunIsPaidOnceAtLaunch) {
    startAtHome([this](GameStates& player) {
        player.setMoney(150);
        // Sixty minutes at one coin for three minutes make 20 coins, and 150 + 20 stays under the
        // limit of 200.
        player.setCloseTime(now() - 60 * kMinute);
    });
    EXPECT_EQ(front(), FORE_LAYER_MENU_BONUS);
    EXPECT_THAT(shownTexts(), ElementsAre("20"));
    waitForDialog();
    tapButton("btn_ok_normal");
    waitForDialog();
    expectNothingInFront();

    tapButton("btn_play");
    stepSeconds(2);
    EXPECT_EQ(states().getMoney(), 170);
}

TEST_F(HomeTest, ACloseTimeThatAWrongClockDatedYearsAheadCostsOnlyThatAbsence) {
    startAtHome([](GameStates& player) {
        player.setMoney(0);
        // This lies ahead of the clock, so the time away comes out negative and nothing is paid.
        // The next absence is measured from a fresh time: 30 minutes give 10 coins.
        player.setCloseTime(localTime(2034, 3, 15));
    });
    expectNothingInFront();
    stayAway(30 * kMinute);
    step();
    EXPECT_THAT(shownTexts(), ElementsAre("10"));
}

TEST_F(HomeTest, TheBonusCountsWholeThreeMinutesAndStopsAtTwoHundred) {
    startAtHome();
    struct Case {
        int money;
        std::time_t secondsAway;
        int bonus;
    };
    // The cases without a bonus come first, because the dialog is not closed inside the loop and
    // would still be found. 179 seconds are one short of a coin, 199 coins leave room for one of
    // the ten earned, and 1000 minutes would give 333 but stop at 200.
    for (const auto [money, secondsAway, bonus] :
         {Case{150, 3 * kMinute - 1, 0}, Case{200, 60 * kMinute, 0}, Case{150, 3 * kMinute, 1},
          Case{199, 30 * kMinute, 1}, Case{0, 1000 * kMinute, 200}}) {
        SCOPED_TRACE(testing::Message() << money << " coins, " << secondsAway << " s");
        states().setMoney(money);
        setClock(now());  // the start of a second, so that the next step adds none
        stayAway(secondsAway);
        step();
        EXPECT_EQ(states().getMoney(), money + bonus);
        EXPECT_EQ(find<DVNBonusScene>() != nullptr, bonus > 0);
        EXPECT_FALSE(config().getIsOffline());
    }
    // The last two found the dialog still open.
    EXPECT_EQ(shown<DVNBonusScene>().size(), 1U);
    // The open dialog shows the newest amount instead of a second one being stacked on it, so a
    // single back press clears the front.
    EXPECT_THAT(shownTexts(), ElementsAre("200"));
    back();
    waitForDialog();
    expectNothingInFront();
}

TEST_F(HomeTest, WhatTheBonusCoversIsDeafUntilItComesBackToTheFront) {
    startAtHome();
    for (const Overlay& overlay : kOverlays) {
        SCOPED_TRACE(overlay.code);
        open(overlay);
        // Taken before the bonus arrives, so it holds the buttons that the bonus will cover. The
        // same pointers are compared again below: the overlay has to be uncovered, not built anew.
        const std::vector<MenuItem*> covered = shown<MenuItem>();
        earnBonus(5);
        EXPECT_EQ(front(), FORE_LAYER_MENU_BONUS);

        // While the dialog is still tiny, so that its own button is not in the way.
        forgetOutput();
        for (const MenuItem* button : covered) tap(*button);
        tap(kOpenWater);
        EXPECT_THAT(takeEffects(), IsEmpty());

        back();
        waitForDialog();
        EXPECT_FALSE(find<DVNBonusScene>());
        EXPECT_EQ(front(), overlay.code);
        EXPECT_EQ(shown<MenuItem>(), covered);
        EXPECT_FALSE(buttonsWork());

        tapButton(overlay.closedBy);
        waitForDialog();
        expectNothingInFront();
    }
}

TEST_F(HomeTest, ADialogThatClosesUnderTheBonusIsNotBroughtBack) {
    startAtHome();
    tapButton("btn_help");
    waitForDialog();
    back();
    // There is no wait after the back press, so the help dialog is still closing when the bonus
    // arrives. It must not be remembered as something to return to.
    earnBonus(5);
    waitForDialog();
    EXPECT_EQ(front(), FORE_LAYER_MENU_BONUS);
    EXPECT_FALSE(buttonsWork());

    back();
    waitForDialog();
    expectNothingInFront();
}

// ---- The rate prompt ----

TEST_F(HomeTest, TheFifthLaunchAsksForARatingOnceEvenUnderTheBonus) {
    startAtHome([this](GameStates& player) {
        // This launch makes it the fifth. The hour away earns a bonus as well, so the two prompts
        // compete: the bonus comes first and the rate prompt waits behind it.
        player.setLaunchCount(4);
        player.setMoney(0);
        player.setCloseTime(now() - 60 * kMinute);
    });
    EXPECT_EQ(front(), FORE_LAYER_MENU_BONUS);
    back();
    waitForDialog();
    EXPECT_EQ(front(), FORE_LAYER_RATE);
    back();
    waitForDialog();
    expectNothingInFront();

    tapButton("btn_play");
    leaveForHome();
    expectNothingInFront();
}

TEST_F(HomeTest, EveryFifthLaunchAsksUntilThePlayerSaysYes) {
    startAtHome();
    // Imitates a launch: it sets the count directly and puts up a new home screen, which judges
    // the count as it is. 0 divides by five too but must not ask, and 15 is due but comes after
    // the yes.
    const auto asksOnLaunch = [this](int count) {
        states().setLaunchCount(count);
        app().setisShowSkip(false);
        runScene(GameApp::makeHomeScreen());
        return find<DVNRateScene>() != nullptr;
    };
    EXPECT_FALSE(asksOnLaunch(0));
    EXPECT_FALSE(asksOnLaunch(6));
    ASSERT_TRUE(asksOnLaunch(10));
    waitForDialog();
    tapButton("btn_ok_normal");
    waitForDialog();
    expectNothingInFront();
    EXPECT_FALSE(asksOnLaunch(15));
}

// ---- To play and back ----

TEST_F(HomeTest, PlayTradesTheBannersForAnInterstitialAndTheMenuButtonBringsThemBack) {
    startAtHome();
    // The Ref keeps the banner alive while it has no parent, which is its state during play.
    const Ref<RecommendLayer> banner = RecommendLayer::sharedRecommendLayer();
    EXPECT_EQ(banner->parent(), scene());

    forgetOutput();
    tapButton("btn_play");
    EXPECT_THAT(takeHostCalls(), Contains("showInterAd").Times(1));
    EXPECT_EQ(host().bannerState, 0);
    EXPECT_EQ(banner->parent(), nullptr);
    EXPECT_FALSE(SpriteFrameCache::get().hasAtlas("MainMenuScene.plist"));

    leaveForHome();
    EXPECT_NE(host().bannerState, 0);
    EXPECT_EQ(banner->parent(), &home());
    EXPECT_FALSE(SpriteFrameCache::get().hasAtlas("PlayPage.plist"));
    expectNothingInFront();
}

TEST_F(HomeTest, GamesLeftInMidShotLeaveNothingAlive) {
    startAtHome();
    std::vector<std::size_t> alive;
    for (int game = 0; game < 6; ++game) {
        stepSeconds(2);
        states().setGameScene(game % kSeaCount);
        states().setCurGunType(game % 2 == 0 ? PLAY_GUN_NORMAL : PLAY_GUN_MISSILE);
        states().setExp(Config::getLevelUpExp(states().getLevel() + 1));
        tapButton("btn_play");
        stepSeconds(2);
        tap({300, 300});
        play().getRewardMoney(30);
        step(15);
        ASSERT_TRUE(!play().bullets().empty() || play().gun().missile());

        const int money = states().getMoney();
        leaveForHome();
        EXPECT_EQ(saved()->getMoney(), money);
        EXPECT_EQ(home().fishes().size(), 2U);
        // Counted at the same point of each round, on a new home screen, so anything a game left
        // behind would make the later counts larger than the first.
        alive.push_back(Object::liveCount());
    }
    EXPECT_THAT(alive, testing::Each(alive.front()));
}

}  // namespace
}  // namespace dorvane::test
