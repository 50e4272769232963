// A counter whose digits roll like an odometer's. Each digit is a window on one upright strip that holds 0
// to 9 from the top, and 0 once more for the roll between 9 and 0. The units digit ends at the label's
// position, and leading zeros are shown. It rolls only while its owner calls update(), once a frame.
#pragma once

#include <cstdint>
#include <vector>

#include "Classes/core/Prelude.h"
#include "engine/scene/Sprite.h"

namespace dorvane {

// The decimal digit at `place`, counted from 0 for the units.
std::int16_t getBitNum(unsigned value, int place);

class DVNDigitLabel final : public Node {
public:
    // The cell is measured in design units.
    DVNDigitLabel(int digitCount, int cellWidth, int cellHeight, const Ref<SpriteFrame>& strip);

    void update(float dt);

    // A number with more digits than the counter shows as all nines.
    void setNumber(int number);
    // The number last set, which the digits may still be rolling towards.
    int number() const { return number_; }
    bool isRolling() const { return rolling_; }

    void setCharSpace(float space);
    // About how many updates a roll takes, however far it goes.
    std::int16_t getMoveSpeed() const { return moveSpeed_; }
    void setMoveSpeed(std::int16_t speed) { moveSpeed_ = speed; }

private:
    // Offsets are measured down the strip.
    struct Digit {
        Sprite* sprite = nullptr;
        int offset = 0;
        int target = 0;
        float velocity = 0;
    };

    // Answers whether the digit is still on its way.
    bool roll(Digit& digit) const;
    void show(const Digit& digit) const;

    std::vector<Digit> digits_;  // the units first
    int cellWidth_;
    int cellHeight_;
    int number_ = 0;
    std::int16_t moveSpeed_ = 10;
    bool rolling_ = false;
};

}  // namespace dorvane
