// Everything that can stand in front of a screen, and the button with which a player gets rid of it.
#pragma once

#include <span>
#include <string_view>

#include "Classes/core/Config.h"

namespace dorvane::soak {

enum class Screen { Home, Play };

struct Dialog {
    std::string_view name;
    Screen screen;
    FORE_LAYER_TYPE code;
    std::string_view button;  // a resource key
    bool heedsBackKey = true;
};

std::span<const Dialog> allDialogs();
// Null when nothing is in front, and during the splash. It goes by the screen and its fore-layer code, and
// counts only a dialog whose button is really on show.
const Dialog* dialogInFront();

}  // namespace dorvane::soak
