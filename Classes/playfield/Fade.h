// Fish and nets all fade at one pace: from full opacity they are gone at the 13th update.
#pragma once

#include <cstdint>

#include "Classes/core/Prelude.h"
#include "engine/scene/Node.h"

namespace dorvane {

inline constexpr int kFadeStep = 20;

// Answers false, and changes nothing, when the opacity would leave its range.
inline bool stepOpacity(Node& node, int change) {
    const int opacity = node.opacity() + change;
    if (opacity < 0 || opacity > kWhite.a) return false;
    node.setOpacity(static_cast<std::uint8_t>(opacity));
    return true;
}

inline bool fadeOut(Node& node) {
    return stepOpacity(node, -kFadeStep);
}

inline bool fadeIn(Node& node) {
    return stepOpacity(node, kFadeStep);
}

}  // namespace dorvane
