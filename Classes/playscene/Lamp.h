// The lamp beside a cannon button, which flashes for a few frames when that button is pressed.
#pragma once

#include <string>
#include <string_view>

#include "Classes/core/Prelude.h"
#include "engine/scene/Sprite.h"

namespace dorvane {

class Lamp {
public:
    // Its pictures are named by the stem plus "_normal" and plus "_selected".
    explicit Lamp(std::string_view stem);

    void addTo(Node& parent, std::string_view positionKey);
    // A lamp that is already lit stays on for the whole time again.
    void flash();
    // Once a frame.
    void update();

private:
    std::string darkKey_;
    std::string litKey_;
    Sprite* sprite_ = nullptr;
    int framesLeft_ = 0;
};

}  // namespace dorvane
