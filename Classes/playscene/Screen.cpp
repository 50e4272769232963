/*
 * Exchanges the cached pictures of one screen for another's, and turns time away into coins.
 */
#include "Classes/playscene/Screen.h"

#include <algorithm>
#include <cstdint>

#include "Classes/core/DateTime.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/MyMath.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"

namespace dorvane {
namespace {

constexpr int kSecondsPerCoin = 3 * DateTime::kSecondsPerMinute;

}  // namespace

void replaceAtlases(std::initializer_list<std::string_view> screen,
                    std::initializer_list<std::string_view> dialogs) {
    SpriteFrameCache::get().removeAll();
    TextureCache::get().removeAll();
    for (const std::string_view atlas : screen) SpriteFrameCache::get().addAtlas(atlas);
    for (const std::string_view atlas : dialogs) SpriteFrameCache::get().addAtlas(atlas, Decode::WhenDrawn);
}

int claimOfflineBonus(int limit) {
    // The division drops a started coin: 500 seconds give 2.
    const std::int64_t earned = GameApp::shared().countTimeAway() / kSecondsPerCoin;
    GameStates& states = GameApp::shared().states();
    // Negative when the balance is above the limit, which ends in 0 below. With a limit of 200, a
    // balance of 195 and 10 coins earned, 5 are paid.
    const std::int64_t room = std::int64_t{limit} - states.getMoney();
    const int coins = saturate(std::min(earned, room));
    if (coins <= 0) return 0;

    states.addMoney(coins);
    return coins;
}

}  // namespace dorvane
