/*
 * Works out level costs, splits text and draws random numbers. The draws share one generator, and
 * the int and bool draws both go through nextRandom, so each of them moves the sequence on for the
 * others.
 */
#include "Classes/core/Config.h"

#include <algorithm>
#include <random>

#include "Classes/core/MyMath.h"
#include "Classes/core/WallClock.h"
#include "engine/scene/Director.h"

namespace dorvane {
namespace {

// The sequence of srand48 and lrand48, but with a state that no library in the process can disturb.
using Rand48 = std::linear_congruential_engine<std::uint64_t, 0x5DEECE66D, 0xB, std::uint64_t{1} << 48>;
constexpr std::uint64_t kSeedLowBits = 0x330E;

Rand48& generator() {
    static Rand48 shared(kSeedLowBits);
    return shared;
}

}  // namespace

Config::Config() {
    seedRandomFromClock();
    const Size window = Director::get().winSize();
    setbackWidth(window.width);
    setbackHeight(window.height);
    setGlobalLightPos({getGlobalLightPos().x, window.height});
}

int Config::getLevelUpExp(int level) {
    constexpr int kLastEasyLevel = 10;
    if (level <= kLastEasyLevel) return saturate(std::int64_t{100} * level);
    // Level 11 takes 20 * 132 = 2640. The inner saturate bounds the product first, since 20 times
    // the square of the largest level would overflow even 64 bits.
    return saturate(std::int64_t{20} * saturate(level * (std::int64_t{level} + 1)));
}

std::vector<std::string> Config::componentByChar(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const std::string_view piece = text.substr(0, text.find(separator));
        pieces.emplace_back(piece);
        // The last piece has no separator after it, and min keeps the cut within the text.
        text.remove_prefix(std::min(piece.size() + 1, text.size()));
    }
    return pieces;
}

int Config::getRandomNumber(int a, int b) {
    // Equal bounds would make the divisor below zero.
    if (a == b) return a;
    const std::int64_t low = std::min(a, b);
    return static_cast<int>(low + nextRandom() % (std::max(a, b) - low));
}

bool Config::getRandomBool(float probability) {
    constexpr int kSteps = 10000;
    // A probability of 0.25 is true for draws 0 to 2499 of 10000.
    return static_cast<float>(getRandomNumber(0, kSteps)) < probability * kSteps;
}

std::int32_t Config::nextRandom() {
    return static_cast<std::int32_t>(generator()() >> 17);
}

void Config::seedRandom(std::int64_t seed) {
    generator().seed(std::uint64_t{static_cast<std::uint32_t>(seed)} << 16 | kSeedLowBits);
}

void Config::seedRandomFromClock() {
    seedRandom(wallclock::now());
}

}  // namespace dorvane
