// The game's tuning values, its one random generator, and the two values that the screens share at run time:
// which dialog is in front, and whether the player has been away. Distances are in design units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/core/Prelude.h"
#include "Classes/core/Property.h"

namespace dorvane {

// What is in front; the back key acts on it.
enum FORE_LAYER_TYPE : int {
    FORE_LAYER_NONE = 0,  // the home screen itself
    FORE_LAYER_SETTING = 1,
    FORE_LAYER_RATE = 2,
    FORE_LAYER_HELP = 3,
    FORE_LAYER_STATS = 4,
    FORE_LAYER_ACHIEVEMENT = 5,
    FORE_LAYER_MENU_BONUS = 6,
    FORE_LAYER_QUIT = 7,
    FORE_LAYER_PLAYING = 8,  // the play screen itself
    FORE_LAYER_PAUSE = 9,
    FORE_LAYER_UNLOCK = 10,
    FORE_LAYER_UNLOCK_ACH = 11,
    FORE_LAYER_TURNTABLE = 12,
    FORE_LAYER_MERMAID = 14,
    FORE_LAYER_PLAY_BONUS = 15,
    FORE_LAYER_MISSION = 9004,
};

class Config {
public:
    static constexpr Size kDesignSize{800, 480};
    // The screen and a margin around it; a bullet ends when it leaves this.
    static constexpr Rect rcBoundary{-100, -100, 1000, 680};

    // Seeds the random generator and measures the window.
    Config();

    // The experience that it takes to reach the level from the one before.
    static int getLevelUpExp(int level);
    static Rect getGamePlayBoundary() { return rcBoundary; }
    // Empty pieces are kept, except after a separator at the very end.
    static std::vector<std::string> componentByChar(std::string_view text, char separator);

    // From the smaller bound up to, but without, the larger. Equal bounds answer that bound.
    static int getRandomNumber(int a, int b);
    // True with that probability, in steps of 1/10000.
    static bool getRandomBool(float probability);
    // The 48-bit generator's next draw, from 0 to 2^31 - 1, as lrand48 gives it.
    static std::int32_t nextRandom();
    static void seedRandom(std::int64_t seed);
    static void seedRandomFromClock();

    // The sea.
    DORVANE_PROPERTY(float, backWidth, 0);
    DORVANE_PROPERTY(float, backHeight, 0);
    DORVANE_PROPERTY(float, BgWaterMoveRangeX, 90);
    DORVANE_PROPERTY(float, BgWaterMoveSpeedX, 10);   // a second
    DORVANE_PROPERTY(Point, GlobalLightPos, 270, 0);  // at the window's top edge; the fish's shadows flee it
    DORVANE_PROPERTY(int, FishNumMax, 60);            // no new school comes above this
    DORVANE_PROPERTY(int, SceneSwitchTime, 220);      // spawning ticks before the sea clears
    DORVANE_PROPERTY(float, ClearUpMaxTime, 360);     // ticks before the stragglers are removed
    DORVANE_PROPERTY(float, ClearUpSpeedRatio, 400);

    // The cannon and the missile.
    DORVANE_PROPERTY(float, GunRoundRadius, 50);       // a touch this near the pivot does not aim
    DORVANE_PROPERTY(float, NormalBulletSpeed, 7.5F);  // a frame
    DORVANE_PROPERTY(int, NormalGunInterval, 8);       // frames between shots
    DORVANE_PROPERTY(int, Gun8UnlockLevel, 10);
    DORVANE_PROPERTY(int, Gun9UnlockLevel, 20);
    DORVANE_PROPERTY(int, Gun10UnlockLevel, 30);
    DORVANE_PROPERTY(int, FendleCycle, 3600);        // seconds of play in one cycle of the player's luck
    DORVANE_PROPERTY(int, EnergyMax, 500);           // arms the missile
    DORVANE_PROPERTY(float, MissileSpeed, 5);        // a frame
    DORVANE_PROPERTY(float, MissileLaunchDelay, 2);  // seconds
    DORVANE_PROPERTY(float, MissileExplodeScale, 2);

    // Coins and rewards.
    DORVANE_PROPERTY(int, InitMoney, 500);
    DORVANE_PROPERTY(int, LowMoney, 200);  // below this the bonuses come
    DORVANE_PROPERTY(int, BonusMoney, 7);
    DORVANE_PROPERTY(int, BonusInterval, 60);  // seconds
    DORVANE_PROPERTY(float, GlobalEnergyRatio, 1);
    DORVANE_PROPERTY(float, GlobalExpRatio, 1);
    DORVANE_PROPERTY(float, CoinListPaddingX, 40);
    DORVANE_PROPERTY(float, CoinListPaddingY, 5);
    DORVANE_PROPERTY(int, BonusNetInterval, 10);   // frames between the nets of a level-up's rain
    DORVANE_PROPERTY(int, BonusNetDuration, 200);  // frames

    // Controls and dialogs. Times are in seconds, and a button's wave moves by its speed each frame.
    DORVANE_PROPERTY(float, CtlBoxMoveTime, 1);
    DORVANE_PROPERTY(float, MissileBtnHideOffsetY, 80);
    DORVANE_PROPERTY(int, PopupDlgBgAlpha, 99);
    DORVANE_PROPERTY(float, PopupDlgDuration, 0.4F);
    DORVANE_PROPERTY(float, PopupDlgMaxScale, 1.2F);
    DORVANE_PROPERTY(float, TurntableRadius, 150);
    DORVANE_PROPERTY(float, MenuBtnMoreWaveSpeed, -0.06F);
    DORVANE_PROPERTY(float, MenuBtnMoreWaveRange, 5);
    DORVANE_PROPERTY(float, MenuBtnShopWaveSpeed, 0.3F);
    DORVANE_PROPERTY(float, MenuBtnShopWaveRange, 12);
    DORVANE_PROPERTY(float, PlayBtnWaveSpeed, 0.25F);
    DORVANE_PROPERTY(float, PlayBtnWaveRange, 5);

    // These two change while the game runs.
    DORVANE_PROPERTY(FORE_LAYER_TYPE, ForeLayer, FORE_LAYER_NONE);
    DORVANE_PROPERTY(bool, IsOffline, true);  // the player has been away, so the offline bonus is due
};

}  // namespace dorvane
