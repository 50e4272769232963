/*
 * Shows a number as a row of sprites, each with a window that slides over the same strip of
 * digits. setNumber() only works out where each window must end and which way it rolls; update()
 * then moves the windows through roll() and show() until none is left on its way. A new number may
 * come in the middle of a roll, which then goes on from the offsets reached.
 */
#include "Classes/playfield/DVNDigitLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dorvane {
namespace {

constexpr int kDigitsOnStrip = 10;

}  // namespace

// For 4075, place 1 gives 7 and place 2 gives 0. Places beyond the number give 0 too, which makes
// the leading zeros.
std::int16_t getBitNum(unsigned value, int place) {
    for (int i = 0; i < place; ++i) value /= 10;
    return static_cast<std::int16_t>(value % 10);
}

DVNDigitLabel::DVNDigitLabel(int digitCount, int cellWidth, int cellHeight, const Ref<SpriteFrame>& strip)
    : digits_(digitCount), cellWidth_(cellWidth), cellHeight_(cellHeight) {
    for (Digit& digit : digits_) {
        digit.sprite = addChild(make<Sprite>(strip));
        digit.sprite->setAnchor({1, 0});
        show(digit);
    }
    setCharSpace(0);
}

// The sprites are anchored at their right edge, so the units end at 0. With cells 20 wide and a
// space of 2, the tens end at -22 and the hundreds at -44.
void DVNDigitLabel::setCharSpace(float space) {
    const float pitch = static_cast<float>(cellWidth_) + space;
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        digits_[i].sprite->setPosition({-static_cast<float>(i) * pitch, 0});
    }
}

// A negative number shows as zeros. The limit is worked out in double, because ten nines would not
// fit an int. number_ keeps the number as given, not as shown.
void DVNDigitLabel::setNumber(int number) {
    if (number == number_) return;

    // A millionaire whose counter ran over to 000250 would think the fortune lost.
    const auto shown =
        static_cast<unsigned>(std::min<double>(std::max(number, 0), std::pow(10, digits_.size()) - 1));
    int place = 0;
    for (Digit& digit : digits_) {
        digit.target = getBitNum(shown, place++) * cellHeight_;
        const int way = digit.target - digit.offset;
        // More than half the strip away, it is shorter to roll the other way round.
        const bool shorterBackwards = std::abs(way) > kDigitsOnStrip / 2 * cellHeight_;
        // Only the sign turns. With cells 30 high, going from 1 to 9 is a way of 240, more than
        // 150, so the velocity is -240. At move speed 10 the offset goes from 30 to 6, then to
        // -18, which wraps to 282, and then settles on 270.
        digit.velocity = static_cast<float>(shorterBackwards ? -way : way);
    }
    number_ = number;
    rolling_ = true;
}

void DVNDigitLabel::update(float /*dt*/) {
    if (!rolling_) return;

    // Every digit must be rolled in each update, so the flag is gathered over the whole loop, not
    // returned at the first digit still moving.
    rolling_ = false;
    for (Digit& digit : digits_) {
        if (roll(digit)) rolling_ = true;
        show(digit);
    }
}

bool DVNDigitLabel::roll(Digit& digit) const {
    float step = digit.velocity / static_cast<float>(moveSpeed_);
    // Offsets are whole numbers, so a step such as 0.4 would be cut off to no movement and the
    // roll would never end.
    if (std::abs(step) < 1) step = step < 0 ? -1 : 1;

    if (std::abs(digit.target - digit.offset) <= static_cast<int>(std::abs(step))) {
        digit.offset = digit.target;
        return false;
    }

    const int wholeStrip = kDigitsOnStrip * cellHeight_;
    digit.offset = static_cast<int>(static_cast<float>(digit.offset) + step);
    if (digit.offset < 0) digit.offset += wholeStrip;
    // An offset of exactly one whole strip is left alone: it shows the second 0, which looks the
    // same as the first.
    if (digit.offset > wholeStrip) digit.offset -= wholeStrip;
    return true;
}

void DVNDigitLabel::show(const Digit& digit) const {
    digit.sprite->setWindow({0, static_cast<float>(digit.offset), static_cast<float>(cellWidth_),
                             static_cast<float>(cellHeight_)});
}

}  // namespace dorvane
