// Makes a button ask for attention by bobbing about the height at which it was placed. It moves by a fixed
// step in each update, turns on the update after it has reached the end of its range, and drifts back to
// rest when it is switched off.
#pragma once

#include "Classes/core/Prelude.h"
#include "engine/scene/Node.h"

namespace dorvane {

class ButtonBob {
public:
    // The range reaches to either side of the button's present height. A positive speed starts upwards.
    void attach(Node& button, float range, float speed);
    void setBobbing(bool bobbing) { bobbing_ = bobbing; }

    // Once a frame.
    void update();

private:
    float swing(float y);
    float settle(float y) const;

    Node* button_ = nullptr;
    float baseY_ = 0;
    float range_ = 0;
    float speed_ = 0;
    bool bobbing_ = false;
};

}  // namespace dorvane
