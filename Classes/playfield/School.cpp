#include "Classes/playfield/School.h"

#include <cmath>

#include "Classes/core/Config.h"
#include "Classes/core/MyMath.h"
#include "Classes/playfield/FishKinds.h"

namespace dorvane {
namespace {

// A draw from 0 to 99 above this makes a line.
constexpr int kHighestRingDraw = 30;
// Path time between two fish of a line.
constexpr float kLineGap = 0.04F;

float randomFloat(int from, int below) {
    return static_cast<float>(Config::getRandomNumber(from, below));
}

// Hands out the places of a ring: each about seven tenths of a fish from the middle, and about evenly spread.
class Ring {
public:
    explicit Ring(int count) : angle_(randomFloat(0, 360)), evenStep_(360 / static_cast<float>(count)) {}

    Point nextPlace(const DVNFishObj& fish) {
        const float radius =
            fish.sprite().contentSize().width * randomFloat(60, 80) * fish.getOffsetRatio() / 100;
        const double radians = angle_ / 180 * MyMath::kPi;
        angle_ += randomFloat(85, 116) * evenStep_ / 100;
        return {static_cast<float>(radius * std::cos(radians)),
                static_cast<float>(radius * std::sin(radians))};
    }

private:
    float angle_;  // degrees
    float evenStep_;
};

}  // namespace

void addSchool(int type, FishCreateInfo info, int groupNo, Node& layer, FishList& fishes) {
    Ring ring(info.count);
    const bool isLine = type == FISH_NEMO && Config::getRandomNumber(0, 100) > kHighestRingDraw;
    const int count = isLine ? info.count * 2 : info.count;
    const float speed = isLine ? info.speed * 2 : info.speed;

    Ref<DVNMoves> path;
    for (int i = 0; i < count; ++i) {
        DVNFishObj& fish = *fishes.emplace_back(makeFish(type, layer));
        fish.setGroupNo(groupNo);
        const Point offset = isLine ? Point{} : ring.nextPlace(fish);
        const float delay = isLine ? static_cast<float>(i) * kLineGap : 0;
        if (!path) path = fish.createFishMoves();
        fish.swimAlong(path, speed, offset, delay);
    }
}

void addShell(Point position, Node& layer, FishList& fishes) {
    fishes.emplace_back(make<DVNFishShell>(layer))->sprite().setPosition(position);
}

void retireDead(FishList::iterator entry, FishList& fishes) {
    if ((*entry)->getFishType() == FISH_SHELL) {
        (*entry)->ChangeState(FISH_STATE_ENTER);
    } else {
        fishes.erase(entry);
    }
}

}  // namespace dorvane
