// One prize of the daily wheel: what it pays, and its picture.
#pragma once

#include <string_view>

#include "Classes/core/Prelude.h"
#include "engine/scene/Sprite.h"

namespace dorvane {

enum TURNTABLE_ITEM_TYPE {
    TURNTABLE_ITEM_EXTRA = 0,  // an offer; the value is the share of the full price that the shop asks
    TURNTABLE_ITEM_FREE = 1,   // coins
    TURNTABLE_ITEM_POW = 2,    // missile energy
};

class TurntableItem : public Object {
public:
    TurntableItem(TURNTABLE_ITEM_TYPE type, std::string_view key, float weight, float value);

    const TURNTABLE_ITEM_TYPE type;
    const Ref<Sprite> sprite;
    const float weight;  // the draw gives every prize the same odds, whatever this says
    const float value;
    float angle = 0;  // degrees from the first prize; negative, since the prizes follow it clockwise
};

}  // namespace dorvane
