// What the home screen and the play screen have in common besides the sea.
#pragma once

#include <initializer_list>
#include <string_view>

namespace dorvane {

// What the shop button of either screen asks the host for.
inline constexpr float kShopPurchase = 1.0F;

// Empties the frame and texture caches and loads these atlases, the screen's and then those of dialogs, so
// that only one screen's pictures take up memory. Whatever is still on show keeps its own. The screen's
// pictures are decoded at once; those of the dialogs, which may never show, only when they are first drawn.
void replaceAtlases(std::initializer_list<std::string_view> screen,
                    std::initializer_list<std::string_view> dialogs);

// A player who is short of coins earns one for every three whole minutes away. Whichever screen asks first
// after a launch or a return from the background pays them, never beyond a balance of `limit`. Answers the
// coins paid; even when that is none, the absence is used up.
int claimOfflineBonus(int limit);

}  // namespace dorvane
