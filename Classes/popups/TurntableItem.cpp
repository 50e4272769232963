/*
 * Creates a prize's picture from its asset key; the wheel's layout sets the angle afterwards.
 */
#include "Classes/popups/TurntableItem.h"

#include "Classes/core/Assets.h"

namespace dorvane {

TurntableItem::TurntableItem(TURNTABLE_ITEM_TYPE type, std::string_view key, float weight, float value)
    : type(type), sprite(assets::sprite(key)), weight(weight), value(value) {}

}  // namespace dorvane
