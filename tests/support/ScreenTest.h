// The fixture for journeys over the two screens. Its player has spun today's wheel and has only just been
// here, so no dialog comes unless the test arranges for it.
#pragma once

#include <functional>

#include "Classes/menu/DVNMainMenuScene.h"
#include "Classes/playfield/DVNMoves.h"
#include "Classes/playscene/DVNPlayScene.h"
#include "tests/support/GameTest.h"

namespace dorvane::test {

inline constexpr std::time_t kMinute = 60;
inline constexpr const char* kClick = "sound_button";

class ScreenTest : public JourneyTest {
public:
    using SaveEdit = std::function<void(GameStates&)>;

    // Up to and including the home screen's first frame.
    void startAtHome(const SaveEdit& edit = {}) {
        prepareSave([&](GameStates& player) {
            player.setLastBonusTime(now());
            player.setCloseTime(now());
            if (edit) edit(player);
        });
        launchToHome();
        step();
    }

    // In a sea without fish or shells, so that no lucky catch upsets a count. The construction has run the
    // first second, and the bars are still out.
    void startInEmptySea(const SaveEdit& edit = {}) {
        startAtHome([&](GameStates& player) {
            player.setGameScene(GAME_SCENE_1);
            if (edit) edit(player);
        });
        config().setFishNumMax(-1);
        forgetOutput();
        tapButton("btn_play");
    }

    // In play, with today's mission reached and its dialog open; opening it has saved the mission so.
    void openReachedMission() {
        startInEmptySea();
        MissionManager::startMission(MISSION_CATCH_WHALE);
        MissionManager::updateMission(MISSION_CATCH_WHALE, 1);
        waitForBars();
        tapButton("play_btn_dailymission_normal");
        waitForDialog();
    }

    // A fish of that kind, five steps along a line across the middle of the sea, and then caught so.
    DVNFishObj& catchInMidSea(FISH_TYPE type, FISH_STATES caught) {
        DVNFishObj& fish = play().fishesGroup().addFish(type, 0, play());
        fish.swimAlong(make<DVNLineMoves>(1.0F, Point{600, 240}, Point{0, 240}), 30);
        step(5);
        fish.ChangeState(caught);
        return fish;
    }

    // The end of a clear-up, with the last formation of the present sea behind it.
    static void changeSeaWithTheNextSecond(int sea) {
        states().setPlayedSceneCount(3 * (sea + 3) - 1);
        states().setSpecialMode(true);
        play().fishesGroup().ChangeGroupMode(GROUP_MODE_CLEAR_UP);
    }

    // Makes the prize wheel's next spin stop at the prize of that index.
    static void drawWheelPrize(int index) {
        const auto draws = [](int seed) {
            Config::seedRandom(seed);
            return static_cast<int>(Config::nextRandom() / 214748364.8);
        };
        int seed = 0;
        while (draws(seed) != index) ++seed;
        Config::seedRandom(seed);
    }

    void stayAway(std::time_t seconds) {
        enterBackground();
        advanceClock(seconds);
        enterForeground();
    }

    // A touch that begins on the button and ends in a corner of the screen.
    static void dragOff(const MenuItem& button) {
        constexpr Point kCorner{780, 460};
        touch(TouchPhase::Began, centerOnScreen(button));
        touch(TouchPhase::Moved, kCorner);
        touch(TouchPhase::Ended, kCorner);
    }

    // Long enough for a dialog to grow or to shrink.
    void waitForDialog() { stepSeconds(0.5); }
    void waitForBars() { stepSeconds(1); }

    // Until that dialog has come and has grown.
    void waitFor(FORE_LAYER_TYPE code) {
        ASSERT_TRUE(stepUntil([code] { return front() == code; }, 10 * kStepsPerSecond));
        waitForDialog();
        forgetOutput();
    }

    void leaveForHome() {
        back();
        waitForDialog();
        tapButton("btn_menu");
        waitForDialog();
    }

    void forgetOutput() {
        takeHostCalls();
        takeEffects();
    }

    static DVNPlayScene& play() { return dynamic_cast<DVNPlayScene&>(*scene()); }
    static DVNMainMenuScene& home() { return dynamic_cast<DVNMainMenuScene&>(*scene()); }
    static FORE_LAYER_TYPE front() { return config().getForeLayer(); }
};

}  // namespace dorvane::test
