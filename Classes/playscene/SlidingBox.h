// A bar of the play screen. It starts out of sight, slides in for play, and slides out twice as fast when a
// dialog needs the screen.
#pragma once

#include <functional>
#include <string_view>

#include "Classes/core/Prelude.h"
#include "engine/scene/Layer.h"

namespace dorvane {

class SlidingBox : public Layer {
public:
    // `moveTime` is the seconds that it takes to slide in.
    SlidingBox(std::string_view hidePositionKey, std::string_view normalPositionKey, float moveTime);

    // Gives up any slide that is under way, together with that slide's call-back.
    void slide(bool show, std::function<void()> arrived = {});
    bool isFullyIn() const { return position().y == normalPoint_.y; }

private:
    Point hidePoint_;
    Point normalPoint_;
    float moveTime_;
};

}  // namespace dorvane
