// Playing: aiming, the cannon's buttons, the missile, the economy and the seas.
#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Classes/core/Assets.h"
#include "Classes/playfield/FishKinds.h"
#include "engine/scene/Director.h"
#include "tests/support/ScreenTest.h"

namespace dorvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Plays the stage step by step and checks aiming, the cannon's buttons, the missile, the flow of
// coins and experience, and the change of seas. Most checks tap a point or button, let steps or
// seconds pass, and compare the player's state with what the control bar shows. A second,
// parameterized fixture leaves the game in the middle of a catch, plays on until nothing is owed,
// and compares the save made on leaving with the final state. The point kOpenWater lies clear of
// the bar and the cannon, so a tap there fires.
constexpr Point kOpenWater{600, 300};

class PlayTest : public ScreenTest {
public:
    // The control bar's widgets, in the order in which they are drawn.
    enum Counter { Countdown, Money, Level };
    enum Gauge { Pie, Energy, Experience };
    // The enum value is the index among the digit labels shown, so the order of the enum has to
    // follow the drawing order. A label added before these would shift them, and at() throws when
    // there are too few.
    static int counter(Counter which) { return shown<DVNDigitLabel>().at(which)->number(); }
    static float gauge(Gauge which) { return shown<ProgressBar>().at(which)->percentage(); }

    // Answers the coins that a tap there cost.
    int costOfTap(Point point) {
        // Measures the change of the purse over twelve steps, which is enough for the shot to be
        // fired and paid. Income in those steps would lower the answer, so it suits a sea without
        // catches.
        const int before = states().getMoney();
        tap(point);
        step(12);
        return before - states().getMoney();
    }

    static Sprite* torpedo() {
        // The torpedo is animated, so whichever of its five frames is on show stands for it. Null
        // means that no torpedo is shown.
        for (int frame = 1; frame <= 5; ++frame) {
            if (Sprite* sprite = findSprite(format("play_gun_torpedo_%d.png", frame))) return sprite;
        }
        return nullptr;
    }

    void fireMissileAndWait(Point target) {
        stepSeconds(0.5);
        tap(target);
        // Waits for the launch before waiting for the end: right after the tap there is no missile
        // yet, and the second wait alone would be over at once.
        ASSERT_TRUE(stepUntil([] { return play().gun().missile() != nullptr; }));
        ASSERT_TRUE(stepUntil([] { return play().gun().missile() == nullptr; }));
    }

    // Whether every fish that was caught has been paid for.
    static bool seaOwesNothing() {
        // A fish that has been caught stays in the group until it has paid, so none awaiting
        // payment means that the purse no longer changes through earlier catches.
        return std::ranges::none_of(play().fishesGroup().fishes(),
                                    [](const auto& fish) { return fish->awaitsPayment(); });
    }

    static int shellCount() {
        return static_cast<int>(std::ranges::count(play().fishesGroup().fishes(), FISH_SHELL,
                                                   [](const auto& fish) { return fish->getFishType(); }));
    }
};

// ---- Aiming and the buttons ----

TEST_F(PlayTest, TheCannonFollowsAFingerAndFiresWhereItLifts) {
    startInEmptySea([](GameStates& player) { player.setCurGunLevel(3); });
    waitForBars();
    const Point pivot = assets::position("playscene_controlbox_gun");

    touch(TouchPhase::Began, pivot + Point{-150, 150});
    step();
    // Up and to the left by equal amounts is 135 degrees, up and to the right 45: the angle is
    // counted from the right, counterclockwise.
    EXPECT_NEAR(play().gun().angle(), 135, 0.01);
    touch(TouchPhase::Moved, pivot + Point{150, 150});
    step();
    EXPECT_NEAR(play().gun().angle(), 45, 0.01);
    // Touching and dragging only aim; the bullet leaves when the finger lifts.
    EXPECT_THAT(play().bullets(), IsEmpty());

    touch(TouchPhase::Ended, pivot + Point{150, 150});
    step(10);
    ASSERT_EQ(play().bullets().size(), 1U);
    const Point flown = play().bullets()[0]->getCollisionRC() - pivot;
    // On a course of 45 degrees the bullet has moved as far right as up.
    EXPECT_NEAR(flown.x, flown.y, 0.1);
    // A shot costs as many coins as the cannon's level: 500 - 3.
    EXPECT_EQ(states().getMoney(), 497);
    EXPECT_EQ(counter(Money), 497);
}

TEST_F(PlayTest, NothingIsFiredBeforeTheBarIsInOrFromOnOrNearIt) {
    startInEmptySea();
    // The bar is still sliding in after these steps, so the tap must cost nothing.
    step(45);
    EXPECT_EQ(costOfTap(kOpenWater), 0);
    waitForBars();

    const Point pivot = assets::position("playscene_controlbox_gun");
    const float barTop = assets::position("playscene_controlbox_size").y;
    // The bar's top edge still belongs to the bar, and the sea begins a hundredth above it. In the
    // same way a circle of radius 50 around the cannon's pivot is closed to shots, its rim
    // included.
    EXPECT_EQ(costOfTap({200, barTop}), 0);
    EXPECT_EQ(costOfTap({200, barTop + 0.01F}), 1);
    EXPECT_EQ(costOfTap(pivot + Point{0, 50}), 0);
    EXPECT_EQ(costOfTap(pivot + Point{0, 50.01F}), 1);

    forgetOutput();
    // A tap on a button goes to the button alone: the shop is asked for and no shot is paid.
    EXPECT_EQ(costOfTap(centerOnScreen(*findButton("play_btn_shop_normal"))), 0);
    EXPECT_THAT(takeHostCalls(), ElementsAre("buyChips 1"));
}

// The shape of a tablet, and a tall window: both put black bars above and below the picture.
TEST_F(PlayTest, TouchesOnTheBlackBarsNeitherFireNorPressTheHiddenBar) {
    startInEmptySea([](GameStates& player) { player.setCurGunLevel(3); });
    waitForBars();
    Director& director = Director::get();
    // Pixels from the top left of the surface.
    const auto pixelOf = [&director](Point point) {
        // Turns a point of the picture into a pixel of the window. Pixels count downwards and the
        // picture's y upwards, so y is taken off the lower edge of the viewport. The viewport is
        // read at each call because the window changes size in between.
        const Rect view = director.viewport();
        const float zoom = view.width / Config::kDesignSize.width;
        return Point{view.x + point.x * zoom, view.maxY() - point.y * zoom};
    };
    const auto touchPixel = [&director](TouchPhase phase, Point pixel) {
        director.surfaceTouch(phase, 0, pixel);
    };

    // The picture is 800 by 480, so at 1024 wide it is scaled by 1.28 to a height of about 614,
    // which leaves black bars of about 77 above and below.
    director.setSurfaceSize({1024, 768});
    const float belowPicture = director.viewport().maxY() + 4;
    // Straight below the pause button but 4 pixels outside the picture.
    const Point underPause{pixelOf(centerOnScreen(*findButton("play_menu_normal"))).x, belowPicture};
    touchPixel(TouchPhase::Began, underPause);
    touchPixel(TouchPhase::Ended, underPause);
    step(12);
    EXPECT_EQ(states().getMoney(), 500);

    // Dragged out of the picture, a touch ends at its edge, which is the bar's.
    touchPixel(TouchPhase::Began, pixelOf(kOpenWater));
    touchPixel(TouchPhase::Moved, {pixelOf(kOpenWater).x, belowPicture + 40});
    touchPixel(TouchPhase::Ended, {pixelOf(kOpenWater).x, belowPicture + 40});
    step(12);
    EXPECT_EQ(states().getMoney(), 500);
    // The drag still aimed the cannon, and a finger far below the picture has not turned it below
    // the horizontal.
    EXPECT_GT(play().gun().angle(), 0);

    director.setSurfaceSize({800, 1000});
    // Opens the pause dialog, which makes the control bar slide out below the picture.
    back();
    waitForBars();
    const Point gunUp = pixelOf(centerOnScreen(*findButton("play_btn_up_normal")));
    // Makes sure that the hidden button really lies in the black bar, since the touch would
    // otherwise prove nothing.
    ASSERT_GT(gunUp.y, director.viewport().maxY());
    touchPixel(TouchPhase::Began, gunUp);
    touchPixel(TouchPhase::Ended, gunUp);
    EXPECT_EQ(states().getCurGunLevel(), 3);
}

// A pixel is the square to the right of and below its corner, so the picture's last column and row are sea
// and the next ones are black bar.
TEST_F(PlayTest, ThePicturesEdgePixelsAreItsAndTheNextOnesTheBars) {
    startInEmptySea();
    waitForBars();
    Director& director = Director::get();
    const auto click = [this, &director](Point pixel) {
        director.surfaceTouch(TouchPhase::Began, 0, pixel);
        director.surfaceTouch(TouchPhase::Ended, 0, pixel);
        step(12);
    };
    const auto costOfClick = [&click](Point pixel) {
        const int before = states().getMoney();
        click(pixel);
        return before - states().getMoney();
    };

    // The picture spans x 100 to 899 of a window 1000 wide, and rows 60 to 539 of one 600 high.
    director.setSurfaceSize({1000, 480});
    // The window is as high as the picture, so the zoom is 1 and the row of a point is 480 - 300 =
    // 180.
    const float seaRow = Config::kDesignSize.height - kOpenWater.y;
    for (const auto& [x, cost] : {std::pair{99.0F, 0}, {100.0F, 1}, {899.0F, 1}, {900.0F, 0}}) {
        EXPECT_EQ(costOfClick({x, seaRow}), cost) << "column " << x;
    }
    director.setSurfaceSize({800, 600});
    // A window 600 high leaves 60 rows above the picture: row 59 is black and row 60 is the top of
    // the sea.
    for (const auto& [y, cost] : {std::pair{59.0F, 0}, {60.0F, 1}}) {
        EXPECT_EQ(costOfClick({kOpenWater.x, y}), cost) << "row " << y;
    }
    // The bottom row of the picture is the control bar's, and the row under it presses none of its buttons.
    const float gunUp = centerOnScreen(*findButton("play_btn_up_normal")).x;
    // The level carries over from one click to the next. The row outside comes first and has to
    // leave it at 1, then the row inside raises it to 2.
    for (const auto& [y, level] : {std::pair{540.0F, 1}, {539.0F, 2}}) {
        click({gunUp, y});
        EXPECT_EQ(states().getCurGunLevel(), level) << "row " << y;
    }
}

TEST_F(PlayTest, TheCannonButtonsWrapAroundAndFlashTheirLamps) {
    startInEmptySea([](GameStates& player) { player.setCurGunLevel(6); });
    waitForBars();
    const auto levelAfter = [](const char* button) {
        tapButton(button);
        return states().getCurGunLevel();
    };
    // The highest cannon here is 7, so up leads from 7 to 1, and down from 1 back to 7.
    EXPECT_EQ(levelAfter("play_btn_up_normal"), 7);
    step(5);
    EXPECT_EQ(levelAfter("play_btn_up_normal"), 1);
    // The second press starts the lamp's time anew: it is still lit seven steps later, though at
    // least twelve have passed since the first press, and goes out with the next step.
    step(7);
    EXPECT_TRUE(findSprite("play_add_lamp_selected"));
    EXPECT_FALSE(findSprite("play_minus_lamp_selected"));
    step();
    EXPECT_TRUE(findSprite("play_add_lamp_normal"));

    EXPECT_EQ(levelAfter("play_btn_down_normal"), 7);
    EXPECT_TRUE(findSprite("play_minus_lamp_selected"));
    EXPECT_EQ(levelAfter("play_btn_down_normal"), 6);
    step(8);
    EXPECT_TRUE(findSprite("play_minus_lamp_normal"));
}

TEST_F(PlayTest, TheLevelBadgeUnfoldsTwoButtonsAndATouchOnTheSeaFoldsThem) {
    startInEmptySea();
    waitForBars();
    EXPECT_FALSE(findButton("btn_stats1"));

    tapButton("btn_level_1");
    stepSeconds(0.3);
    EXPECT_EQ(findButton("btn_stats1")->position(), assets::position("playscene_btn_stats"));
    EXPECT_EQ(findButton("btn_achievement1")->position(), assets::position("playscene_btn_ach"));

    // The touch that folds the buttons is not swallowed; it fires and costs its coin as usual.
    EXPECT_EQ(costOfTap(kOpenWater), 1);
    EXPECT_FALSE(findButton("btn_stats1"));
    EXPECT_FALSE(findButton("btn_achievement1"));
}

TEST_F(PlayTest, TheUnfoldedButtonsLeaveWithTheBar) {
    startInEmptySea();
    waitForBars();
    tapButton("btn_level_1");
    stepSeconds(0.3);

    tapButton("play_btn_dailymission_normal");
    // Waits for the bar to finish sliding out, after which the unfolded buttons have to be gone as
    // well.
    waitForBars();
    EXPECT_EQ(front(), FORE_LAYER_MISSION);
    EXPECT_FALSE(findButton("btn_stats1"));
    EXPECT_FALSE(findButton("btn_achievement1"));
}

// ---- The missile ----

TEST_F(PlayTest, FullEnergyArmsTheMissileAndItsBlastBringsTheNetCannonBack) {
    startInEmptySea([](GameStates& player) {
        player.setCurGunLevel(4);
        player.setEnergy(250);
    });
    waitForBars();
    // A full bar takes 500, so 250 fills half of it, and the press that follows must not arm the
    // missile.
    EXPECT_FLOAT_EQ(gauge(Energy), 50);
    tapButton("play_btn_missile");
    EXPECT_EQ(play().gun().type(), PLAY_GUN_NORMAL);

    // Twice, because the first press hides the button and the next full bar has to bring it back.
    for (const int energy : {500, 900}) {
        EXPECT_FALSE(torpedo());
        states().setEnergy(energy);
        // Gives the torpedo time to rise to its resting place, which is compared below.
        stepSeconds(2.1);
        EXPECT_FLOAT_EQ(gauge(Energy), 100);
        EXPECT_TRUE(findSprite("play_ui_slot_01_1"));
        ASSERT_TRUE(torpedo());
        EXPECT_EQ(torpedo()->position(), assets::position("playscene_btn_energy"));

        tapButton("play_btn_missile");
        // Arming spends whatever there is, so the 400 above a full bar are not carried over to the
        // next missile.
        EXPECT_EQ(states().getEnergy(), 0);
        EXPECT_EQ(play().gun().type(), PLAY_GUN_MISSILE);
        EXPECT_TRUE(findSprite("play_ui_slot_01_2"));
        EXPECT_FALSE(findButton("play_btn_missile") || findButton("play_btn_up_normal") ||
                     findButton("play_btn_down_normal"));

        fireMissileAndWait(kOpenWater);
        EXPECT_EQ(play().gun().type(), PLAY_GUN_NORMAL);
        // The cannon returns at the level it had before the missile took its place.
        EXPECT_EQ(play().gun().level(), 4);
        EXPECT_TRUE(findButton("play_btn_up_normal") && findButton("play_btn_down_normal"));
    }
    // The missiles were paid for in energy and caught nothing, so the purse is unchanged.
    EXPECT_EQ(states().getMoney(), 500);
}

TEST_F(PlayTest, AMissileSavedOnTheCannonIsFiredBeforeTheNextIsArmed) {
    startInEmptySea([](GameStates& player) {
        player.setCurGunLevel(5);
        player.setCurGunType(PLAY_GUN_MISSILE);
        player.setEnergy(500);
    });
    waitForBars();
    EXPECT_FALSE(findButton("play_btn_up_normal"));
    tapButton("play_btn_missile");
    // With a missile already on the cannon the press does nothing, and the full energy stays for
    // the next one.
    EXPECT_EQ(states().getEnergy(), 500);
    EXPECT_FALSE(torpedo());

    fireMissileAndWait(kOpenWater);
    EXPECT_EQ(play().gun().level(), 5);
    EXPECT_TRUE(findButton("play_btn_up_normal"));
    // Once the saved missile has gone, the energy that was waiting brings the torpedo out.
    EXPECT_TRUE(torpedo());
}

TEST_F(PlayTest, ATorpedoTakenBeforeItHadRisenRisesFromBelowTheNextTime) {
    startInEmptySea();
    waitForBars();
    std::vector<Point> starts;
    for (int round = 0; round < 2; ++round) {
        states().setEnergy(500);
        // One step shows the torpedo at the start of its rise, and the tap below takes it there.
        // The second round shows whether the next one starts from the same place.
        step();
        ASSERT_TRUE(torpedo());
        starts.push_back(torpedo()->position());
        tapButton("play_btn_missile");
        fireMissileAndWait(kOpenWater);
        stepSeconds(2);
    }
    // Both rounds have to start 80 below the resting place, not where the torpedo taken before had
    // got to.
    EXPECT_THAT(starts, testing::Each(assets::position("playscene_btn_energy") - Point{0, 80}));
}

// ---- The economy ----

TEST_F(PlayTest, APoorPlayerIsPaidEveryMinuteUntilBetterOff) {
    startInEmptySea([](GameStates& player) { player.setMoney(50); });
    // The countdown runs from 60, and entering the stage has already counted one second.
    EXPECT_EQ(states().getBonusTime(), 59);
    stepSeconds(29);
    EXPECT_EQ(counter(Countdown), 30);
    EXPECT_FLOAT_EQ(gauge(Pie), 50);
    EXPECT_THAT(shownTexts(), IsEmpty());

    // From 30 the countdown goes to 3, and the next second brings it to 2, where the warning
    // sounds. The second after that is silent and pays nothing yet; the one at 0 pays 7 coins.
    stepSeconds(27);
    forgetOutput();
    stepSeconds(1);
    EXPECT_THAT(takeEffects(), ElementsAre("sound_daojishi"));
    stepSeconds(1);
    EXPECT_EQ(states().getMoney(), 50);
    stepSeconds(1);
    EXPECT_THAT(takeEffects(), ElementsAre("sound_timeout"));
    EXPECT_EQ(states().getMoney(), 57);
    EXPECT_EQ(counter(Countdown), 60);
    // 1 + 29 + 27 + 1 + 1 + 1 seconds: the first minute ends with its payment.
    EXPECT_EQ(states().getTotalGameTime(), 60);

    // One coin below 200 still counts as poor, so five seconds take the countdown to 55. At 200 it
    // is set back to 60.
    states().setMoney(199);
    stepSeconds(5);
    EXPECT_EQ(states().getBonusTime(), 55);
    states().setMoney(200);
    stepSeconds(1);
    EXPECT_EQ(states().getBonusTime(), 60);
}

TEST_F(PlayTest, AnEmptyPurseShowsTheWaitAndAnAdvertEveryTwoMinutes) {
    startInEmptySea();
    forgetOutput();
    states().setMoney(0);
    stepSeconds(1);
    EXPECT_THAT(takeHostCalls(), ElementsAre("showInterAd"));
    EXPECT_THAT(shownTexts(), ElementsAre("00:59"));
    stepSeconds(58);
    EXPECT_THAT(shownTexts(), ElementsAre("00:01"));
    // The last second pays 7 coins, and with coins in the purse the waiting time disappears.
    stepSeconds(1);
    EXPECT_THAT(shownTexts(), IsEmpty());
    EXPECT_EQ(states().getMoney(), 7);

    states().setMoney(0);
    stepSeconds(60);
    EXPECT_THAT(takeHostCalls(), IsEmpty());
    // The minute just played ended with another payment, so the purse has to be emptied again. The
    // adverts come in seconds 1 and 121 of this wait, 120 apart.
    states().setMoney(0);
    stepSeconds(1);
    EXPECT_THAT(takeHostCalls(), ElementsAre("showInterAd"));
}

TEST_F(PlayTest, TheShopAndMissionButtonsBobOnlyWhileTheyHaveSomethingToOffer) {
    startInEmptySea([](GameStates& player) { player.setMoney(0); });
    const auto heights = [] {
        const auto rise = [](const char* button, const char* place) {
            return findButton(button)->position().y - assets::position(place).y;
        };
        return std::pair(rise("play_btn_shop_normal", "playscene_topbox_btn_shop"),
                         rise("play_btn_dailymission_normal", "playscene_topbox_btn_task"));
    };
    step(20);
    // The buttons move by 0.25 a step and in opposite directions: 20 steps take them 5 away from
    // their places, and a full swing takes 80.
    EXPECT_EQ(heights(), std::pair(5.0F, -5.0F));

    // Neither button has anything to offer from here on, but both finish their swing: at step 60
    // they are at the other end, at 70 halfway back, and from 80 on they rest.
    states().setMoney(1);
    states().setMissionState(MISSION_STATE_ACCEPTED);
    step(40);
    EXPECT_EQ(heights(), std::pair(-5.0F, 5.0F));
    step(10);
    EXPECT_EQ(heights(), std::pair(-2.5F, 2.5F));
    step(49);
    EXPECT_EQ(heights(), std::pair(0.0F, 0.0F));

    // A mission waiting to be handed in sets its own button moving again and leaves the shop's at
    // rest.
    states().setMissionState(MISSION_STATE_REACHED);
    step(5);
    EXPECT_EQ(heights(), std::pair(0.0F, 1.0F));
}

TEST_F(PlayTest, ExperienceBuysOneLevelASecond) {
    startInEmptySea([](GameStates& player) { player.setExp(50); });
    // Level 2 costs 200, so 50 is a quarter of the way.
    EXPECT_FLOAT_EQ(gauge(Experience), 25);

    // Enough for level 2 (200) and level 3 (300) with 100 to spare. After the first second 400 are
    // left against a cost of 300, so the gauge stops at 100; after the second, 100 of 400 show as
    // 25.
    states().setExp(200 + 300 + 100);
    stepSeconds(1);
    EXPECT_EQ(counter(Level), 2);
    EXPECT_FLOAT_EQ(gauge(Experience), 100);
    EXPECT_TRUE(findSprite("play_levelup"));
    stepSeconds(1);
    EXPECT_EQ(states().getLevel(), 3);
    EXPECT_EQ(states().getExp(), 100);
    EXPECT_FLOAT_EQ(gauge(Experience), 25);
    EXPECT_EQ(front(), FORE_LAYER_PLAYING);
}

TEST_F(PlayTest, LevelTenUnlocksTheEighthCannonAndThenAnAchievement) {
    startInEmptySea([](GameStates& player) {
        player.setLevel(9);
        player.setCurGunLevel(7);
    });
    // Level 10 costs exactly 1000, which leaves no experience over.
    states().setExp(1000);
    stepSeconds(1);
    EXPECT_EQ(states().getExp(), 0);
    EXPECT_FLOAT_EQ(gauge(Experience), 0);
    EXPECT_TRUE(findSprite("unlock_level8"));
    EXPECT_TRUE(states().getIsUnlockGun8());
    EXPECT_FALSE(states().getIsUnlockGun9());
    EXPECT_EQ(saved()->getMaxGunLevel(), 8) << "the dialog's save holds the cannon that it shows";
    EXPECT_TRUE(saved()->getIsUnlockGun8());

    waitForDialog();
    tapButton("unlock_btn_ok");
    ASSERT_TRUE(stepUntil([] { return front() == FORE_LAYER_UNLOCK_ACH; }, 100));
    waitForDialog();
    tapButton("unlock_ach_btn_ok");
    waitForDialog();
    // The achievement's notice, which follows the cannon's dialog, pays 20.
    EXPECT_EQ(states().getMoney(), 520);

    waitForBars();
    tapButton("play_btn_up_normal");
    // With the eighth cannon unlocked, up from 7 leads to 8 and no longer wraps to 1.
    EXPECT_EQ(play().gun().level(), 8);
}

TEST_F(PlayTest, CannonsUnlockedTogetherShareTheDialogOfTheFirst) {
    startInEmptySea([](GameStates& player) { player.setLevel(29); });
    states().setExp(Config::getLevelUpExp(30));
    stepSeconds(1);
    // Level 30 opens cannons 8, 9 and 10 in the same second to a player who had none of them; one
    // dialog is shown, and it has the picture of the lowest.
    EXPECT_TRUE(findSprite("unlock_level8"));
    EXPECT_FALSE(findSprite("unlock_level9") || findSprite("unlock_level10"));
    EXPECT_EQ(states().getMaxGunLevel(), 10);
    EXPECT_TRUE(states().getIsUnlockGun8() && states().getIsUnlockGun9() && states().getIsUnlockGun10());
}

TEST_F(PlayTest, FiringIntoALivingSeaEarnsProgressThatIsSaved) {
    startAtHome();
    tapButton("btn_play");
    // Tries up to 400 shots, which sweep across the sea between x 100 and 690, until three fish
    // are caught. Dialogs that come up on the way are closed with the back key.
    for (int shot = 0; shot < 400 && states().getTotalFishNum() < 3; ++shot) {
        if (front() != FORE_LAYER_PLAYING) back();
        tap({static_cast<float>(100 + shot * 70 % 600), 300});
        step(20);
    }
    // Lets the catches that are under way pay first, since the values noted below would otherwise
    // change again.
    ASSERT_TRUE(stepUntil(seaOwesNothing));
    int rewards = 0;
    // Adds up the notices not yet shown: their coins are missing from the purse in play but are
    // part of the save.
    for (const AchievementInfo& notice : states().getAchNotifyList())
        rewards += AchievementManager::defaultAchievementManager().getNoticeReward(notice.code());
    const int money = states().getMoney();
    const int score = states().getTotalScore();
    const int energy = states().getEnergy();
    const int exp = states().getExp();
    EXPECT_GT(energy, 0);
    EXPECT_GT(exp, 0);

    shutDown();
    EXPECT_GE(saved()->getTotalFishNum(), 3);
    // A notice that is still to come is saved as paid, and its coins count as won.
    EXPECT_EQ(saved()->getMoney(), money + rewards);
    EXPECT_EQ(saved()->getTotalScore(), score + rewards);
    EXPECT_EQ(saved()->getEnergy(), energy);
    EXPECT_EQ(saved()->getExp(), exp);
}

// ---- A catch under way and the save on the way to the background ----

template <auto get>
double valueOf(const PlayerValues& player) {
    // Turns numbers, flags, codes and times into one type, so that a single table can hold them
    // all. A double keeps whole numbers up to 2^53 exactly, so times in seconds lose nothing.
    return static_cast<double>((player.*get)());
}

// The code is a template argument and not a parameter, which gives these functions the same
// signature as valueOf and lets them stand in the same table.
template <int code>
double achievementOf(const PlayerValues& player) {
    return player.getAchCurNum(code);
}

// Every value that the save keeps, but the clock's: the play time, its achievement and the close time.
constexpr std::pair<const char*, double (*)(const PlayerValues&)> kSavedValues[] = {
    {"wheel's day", valueOf<&PlayerValues::getLastBonusTime>},
    {"launches", valueOf<&PlayerValues::getLaunchCount>},
    {"music", valueOf<&PlayerValues::getIsMusic>},
    {"effects", valueOf<&PlayerValues::getIsEffect>},
    {"sound", valueOf<&PlayerValues::getIsSound>},
    {"vibration", valueOf<&PlayerValues::getIsShake>},
    {"money", valueOf<&PlayerValues::getMoney>},
    {"experience towards the next level", valueOf<&PlayerValues::getExp>},
    {"energy", valueOf<&PlayerValues::getEnergy>},
    {"level", valueOf<&PlayerValues::getLevel>},
    {"cannon", valueOf<&PlayerValues::getCurGunLevel>},
    {"highest cannon", valueOf<&PlayerValues::getMaxGunLevel>},
    {"cannon 8", valueOf<&PlayerValues::getIsUnlockGun8>},
    {"cannon 9", valueOf<&PlayerValues::getIsUnlockGun9>},
    {"cannon 10", valueOf<&PlayerValues::getIsUnlockGun10>},
    {"cannon's kind", valueOf<&PlayerValues::getCurGunType>},
    {"sea's time in its mode", valueOf<&PlayerValues::getSceneRunTime>},
    {"low-money countdown", valueOf<&PlayerValues::getBonusTime>},
    {"sea's mode", valueOf<&PlayerValues::getGameMode>},
    {"formation due", valueOf<&PlayerValues::getSpecialMode>},
    {"sea", valueOf<&PlayerValues::getGameScene>},
    {"formations", valueOf<&PlayerValues::getPlayedSceneCount>},
    {"experience", valueOf<&PlayerValues::getExperience>},
    {"fish caught", valueOf<&PlayerValues::getTotalFishNum>},
    {"total score", valueOf<&PlayerValues::getTotalScore>},
    {"whales", valueOf<&PlayerValues::getWhaleNum>},
    {"mermaids", valueOf<&PlayerValues::getMermaidNum>},
    {"skates", valueOf<&PlayerValues::getSkateNum>},
    {"richest", valueOf<&PlayerValues::getRichest>},
    {"mission", valueOf<&PlayerValues::getCurMission>},
    {"mission's state", valueOf<&PlayerValues::getMissionState>},
    {"mission accepted", valueOf<&PlayerValues::getMissionAcceptTime>},
    {"mission handed in", valueOf<&PlayerValues::getMissionSubmitTime>},
    {"mission's reset", valueOf<&PlayerValues::getMissionResetTime>},
    {"mission's progress", valueOf<&PlayerValues::getMissionCurNum>},
    {"mission's target", valueOf<&PlayerValues::getMissionTagNum>},
    {"rated", valueOf<&PlayerValues::getRateIsShow>},
    {"achievement: misses in a row", achievementOf<ACHIEVEMENT_MISS_STREAK>},
    {"achievement: fish in a net", achievementOf<ACHIEVEMENT_FISH_IN_NET>},
    {"achievement: kinds in a net", achievementOf<ACHIEVEMENT_KINDS_IN_NET>},
    {"achievement: good nets in a row", achievementOf<ACHIEVEMENT_CATCH_STREAK>},
    {"achievement: coins earned", achievementOf<ACHIEVEMENT_COINS_EARNED>},
    {"achievement: coins spent", achievementOf<ACHIEVEMENT_COINS_SPENT>},
    {"achievement: level", achievementOf<ACHIEVEMENT_LEVEL>},
    {"achievement: coins of a missile", achievementOf<ACHIEVEMENT_MISSILE_COINS>},
    {"achievement: missions", achievementOf<ACHIEVEMENT_MISSIONS>},
};

// One line for each value in which the two differ.
std::vector<std::string> differences(const PlayerValues& saved, const PlayerValues& played) {
    // Values are compared exactly, but %g prints six significant digits. Two times a minute apart
    // are therefore reported as different while their printed figures can look the same.
    std::vector<std::string> lines;
    for (const auto& [name, value] : kSavedValues) {
        if (value(saved) != value(played))
            lines.push_back(format("%s: %g saved, %g played", name, value(saved), value(played)));
    }
    return lines;
}

// A moment at which the game goes to the background with something caught and not yet paid in full.
struct Moment {
    const char* name;
    // Has to be a mission that this catch advances, because the test demands progress at the end.
    MISSION_CODES mission;
    // Plays up to the moment. A fatal failure in here ends just the function, so the caller has to
    // ask for it.
    void (*arrange)(PlayTest& test);
};

void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}

void catchAWhale(PlayTest& test) {
    test.catchInMidSea(FISH_WHALE, FISH_STATE_CAUGHT);
    test.step();
}

// Six gold whales wait where the missile will burst: 1200 coins, a record that is worth a notice.
void burstAMissileOnGoldWhales(PlayTest& test) {
    // The whales start at the very point that is tapped below, so the burst catches them together.
    for (int whale = 0; whale < 6; ++whale) {
        test.play()
            .fishesGroup()
            .addFish(FISH_GOLD_WHALE, 0, test.play())
            .swimAlong(make<DVNLineMoves>(1.0F, kOpenWater, Point{0, kOpenWater.y}), 0);
    }
    // Arms the missile as a player would: full energy, a step that brings out its button, the tap,
    // and half a second before the shot.
    test.states().setEnergy(test.config().getEnergyMax());
    test.step();
    test.tapButton("play_btn_missile");
    test.stepSeconds(0.5);
    test.tap(kOpenWater);
    // Stops at the first step in which the missile has burst, before the blast has run on. The
    // pointer is null until the launch, hence the check.
    ASSERT_TRUE(test.stepUntil([] {
        const DVNMissile* missile = PlayTest::play().gun().missile();
        return missile && missile->state() == BULLET_STATE_OPEN;
    }));
}

void catchAMermaid(PlayTest& test) {
    test.catchInMidSea(FISH_MERMAID, FISH_STATE_MERMAID_CAUGHT);
    test.step();
}

// Runs one scenario for each Moment. Its helpers decide when nothing is owed any more and play the
// game up to that point.
class CatchUnderWay : public PlayTest, public testing::WithParamInterface<Moment> {
public:
    static bool allIsPaid() {
        // Coins can still be on their way from a fish, from a blast, from a queued notice or from
        // an open dialog, so the four are checked together.
        return seaOwesNothing() && !play().gun().missile() && states().getAchNotifyList().empty() &&
               front() == FORE_LAYER_PLAYING;
    }

    // Plays on, selling each mermaid and collecting each notice, until nothing is under way. Answers whether
    // coins flew on the way.
    bool playUntilAllIsPaid() {
        bool coinsFlew = false;
        // One round runs until everything is paid or a dialog opens, and then answers it. The
        // limit of ten ends the loop if dialogs keep coming, and the check after it then fails.
        for (int round = 0; round < 10 && !allIsPaid(); ++round) {
            const bool settled = stepUntil([&coinsFlew] {
                // Looked at in each step of the wait, because the flying coins are gone by the
                // time everything is paid.
                coinsFlew = coinsFlew || !play().fishesGroup().coins().empty();
                return allIsPaid() || front() != FORE_LAYER_PLAYING;
            });
            if (!settled) break;
            // A dialog that is already shrinking has had its answer.
            waitForDialog();
            if (front() == FORE_LAYER_PLAYING) continue;
            // Besides a mermaid's question, the dialog expected here is an achievement's notice;
            // another kind would lack the button.
            tapButton(front() == FORE_LAYER_MERMAID ? "btn_sell" : "unlock_ach_btn_ok");
            waitForDialog();
        }
        EXPECT_TRUE(allIsPaid());
        return coinsFlew;
    }
};

// A phone may end the game in the background at any moment, so the save made on the way there holds all
// that a catch under way will pay: a missile's blast as ended, a mermaid as the player has answered so
// far, or as sold. Back in the game, the catch pays once, and its coins fly.
TEST_P(CatchUnderWay, IsPaidWholeInTheSaveOnTheWayToTheBackgroundAndOnceInPlay) {
    startInEmptySea();
    // Started before the catch, so that the catch counts towards it.
    MissionManager::startMission(GetParam().mission);
    waitForBars();
    GetParam().arrange(*this);
    ASSERT_FALSE(HasFatalFailure());
    // Guards the test itself: if nothing were owed at this moment, the comparison below would hold
    // without showing anything.
    ASSERT_FALSE(allIsPaid());

    enterBackground();
    // Read before play goes on, so that it holds what the way to the background saved and nothing
    // that was paid later.
    const SavedGame save = saved();
    enterForeground();
    const bool coinsFlew = playUntilAllIsPaid();
    // The save has counted in advance what play has now paid step by step, so the two must agree
    // in each value of the table.
    EXPECT_THAT(differences(*save.operator->(), states()), IsEmpty());
    // Ties the show to the score: a sale or a blast has both, and a released mermaid has neither.
    EXPECT_EQ(coinsFlew, states().getTotalScore() > 0) << "coins paid without their show, or shown unpaid";
    EXPECT_GT(states().getMissionCurNum(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, CatchUnderWay,
    testing::Values(Moment{"AFadingWhale", MISSION_EARN_COINS, catchAWhale},
                    Moment{"TheFirstFrameOfABlast", MISSION_EARN_COINS, burstAMissileOnGoldWhales},
                    Moment{"TheMiddleOfABlast", MISSION_EARN_COINS,
                           [](PlayTest& test) {
                               burstAMissileOnGoldWhales(test);
                               // Lets the blast run on for a while, so that the game is left
                               // neither at its start nor at its end.
                               test.step(80);
                           }},
                    Moment{"TheLastMomentsOfABlast", MISSION_EARN_COINS,
                           [](PlayTest& test) {
                               burstAMissileOnGoldWhales(test);
                               // Of its 2.64 s.
                               test.stepSeconds(2.6);
                               // Makes sure that the blast is not over yet; with the missile gone,
                               // this would be a different moment.
                               ASSERT_TRUE(PlayTest::play().gun().missile());
                           }},
                    Moment{"AMermaidInHerCaughtAnimation", MISSION_CATCH_FISH, catchAMermaid},
                    Moment{"AMermaidAwaitingHerAnswer", MISSION_CATCH_FISH,
                           [](PlayTest& test) {
                               catchAMermaid(test);
                               test.waitFor(FORE_LAYER_MERMAID);
                           }},
                    Moment{"AMermaidSoldWhileHerDialogShrinks", MISSION_CATCH_FISH,
                           [](PlayTest& test) {
                               catchAMermaid(test);
                               test.waitFor(FORE_LAYER_MERMAID);
                               test.tapButton("btn_sell");
                               // Five steps are too few for the dialog to close, so her answer is
                               // given but not yet carried out to its end.
                               test.step(5);
                           }},
                    Moment{"AMermaidReleasedWhileHerDialogShrinks", MISSION_RELEASE_MERMAID,
                           [](PlayTest& test) {
                               catchAMermaid(test);
                               test.waitFor(FORE_LAYER_MERMAID);
                               // The back key releases her, so this case pays no coins and needs a
                               // mission that counts releases.
                               test.back();
                               test.step(5);
                           }}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayTest, TheFiguresOfAnOddSaveNeverRunOver) {
    startInEmptySea([](GameStates& player) {
        player.setMoney(-1);
        player.setBonusTime(INT_MIN);
        player.setTotalGameTime(INT_MAX);
        player.setAchCurNum(ACHIEVEMENT_PLAY_TIME, 1e6F);
        player.setLevel(INT_MIN);
        player.setExp(1);
    });
    // The purse of -1 receives the usual 7 coins in the second counted on entering.
    EXPECT_EQ(states().getMoney(), 6) << "the countdown had run out";
    // The play time is already at the largest int, so the second counted on entering must leave it
    // there instead of wrapping round.
    EXPECT_EQ(states().getTotalGameTime(), INT_MAX);
    EXPECT_EQ(states().getExp(), INT_MAX);

    states().setMoney(-1);
    step();
    // The label shows 0 for a purse below zero, while the state itself keeps the -1.
    EXPECT_EQ(counter(Money), 0);
}

// ---- The seas ----

TEST_F(PlayTest, TheThreeSeasFollowOneAnotherWhileTheWaterKeepsDrifting) {
    // A sea that does not exist counts as the first.
    startAtHome([](GameStates& player) { player.setGameScene(5); });
    config().setFishNumMax(-1);
    tapButton("btn_play");
    EXPECT_TRUE(findSprite("play_bg_normal_0"));
    EXPECT_EQ(shellCount(), 2);

    int seconds = 0;
    // Goes through the seas in their order and back to the first, so that each is entered from the
    // one before it.
    for (const int sea : {1, 2, 0}) {
        changeSeaWithTheNextSecond(sea);
        stepSeconds(1);

        EXPECT_EQ(states().getGameScene(), sea);
        EXPECT_TRUE(findSprite(format("play_bg_normal_%d", sea)));
        const Sprite* water = findSprite(format("play_water%d", sea));
        ASSERT_TRUE(water);
        // The drift is 10 a second and is carried over from sea to sea: 410, 420 and 430, although
        // the water's picture changes each time.
        EXPECT_NEAR(water->position().x, 400 + 10 * ++seconds, 0.01);
        // The two shells and the coral belong to the first sea, so they have to go with it and be
        // there again on the return.
        EXPECT_EQ(shellCount(), sea == 0 ? 2 : 0);
        EXPECT_EQ(findSprite("play_coral_1.png") != nullptr, sea == 0);
        for (int atlas = 0; atlas < kSeaCount; ++atlas) {
            // The atlas of the sea being shown is loaded and those of the others are not, so a
            // change also has to release the one before.
            EXPECT_EQ(SpriteFrameCache::get().hasAtlas(format("PlayBg%d.plist", atlas)), atlas == sea);
        }
    }
}

}  // namespace
}  // namespace dorvane::test
