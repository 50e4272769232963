// A fish against a net: how much of it the net covers, and the two rolls that follow.
#include <algorithm>
#include <array>
#include <cmath>

#include "Classes/core/GameApp.h"
#include "Classes/core/MyMath.h"
#include "Classes/playfield/DVNFishObj.h"
#include "Classes/playfield/Heading.h"

namespace dorvane {
namespace {

// By cannon level, from 1.
constexpr std::array kCannonFactors{0.6F, 0.75F, 0.9F, 1.05F, 1.2F, 1.3F, 1.4F, 1.5F, 1.6F, 1.7F};

constexpr float kWorstLuck = 0.6F;

float cannonFactor(int level) {
    return kCannonFactors[std::clamp<int>(level, 1, kCannonFactors.size()) - 1];
}

// Luck comes and goes with the time played: 1 at every whole cycle, and at its worst around every half.
float luck() {
    GameApp& app = GameApp::shared();
    const float cycles = static_cast<float>(app.states().getTotalGameTime()) /
                         static_cast<float>(app.config().getFendleCycle());
    const double phase = cycles * MyMath::kPi;
    return std::max(std::abs(static_cast<float>(std::cos(phase))), kWorstLuck);
}

double distanceBetween(Point a, Point b) {
    const double x = a.x - b.x;
    const double y = a.y - b.y;
    return std::sqrt(x * x + y * y);
}

// The circle's centre is measured from the sprite's, along the picture and down it.
float coveredWeight(const CollisionShape& shape, int frame, Point centre, float radius) {
    const auto pose = std::ranges::find_if(shape.CollisionPts, [frame](const CollisionPose& candidate) {
        return frame >= candidate.firstFrame && frame <= candidate.lastFrame;
    });
    if (pose == shape.CollisionPts.end()) return 0;

    float sum = 0;
    for (const CollisionCircle& circle : pose->circles) {
        const Point middle{(circle.x - shape.ClsCenterPt.x) / shape.divisor,
                           (circle.y - shape.ClsCenterPt.y) / shape.divisor};
        if (radius + circle.radius / shape.divisor >= distanceBetween(centre, middle)) sum += circle.weight;
    }
    return sum;
}

}  // namespace

float DVNFishObj::MyCollision(Point centre, float radius) const {
    const Point position = sprite_->position();
    const Size size = sprite_->contentSize();
    const double distance = distanceBetween(centre, position);
    if (distance > std::max(size.width, size.height) + radius) return 0;

    const float bearing = MyMath::getIncludedAngle(position, centre) - headingOfRotation(sprite_->rotation());
    Point inPicture = MyMath::getVectorBySpeedAndAngle(static_cast<float>(distance), bearing);
    if (!isFlipped()) inPicture.y = -inPicture.y;
    return coveredWeight(kind_.shape, animation_.frame(), inPicture, radius);
}

float DVNFishObj::catchChance(float hit, int level) const {
    float ease = getFishProp();
    if (struggleCount_ > 0) ease *= getStruggleReward() * static_cast<float>(struggleCount_);
    return getFrameRatio(animation_.frame()) * (luck() * ease * hit * cannonFactor(level));
}

bool DVNFishObj::CanBeCought(float hit, int level) const {
    return Config::getRandomBool(catchChance(hit, level));
}

void DVNFishObj::IsStruggle() {
    if (!Config::getRandomBool(getStruggleProp())) return;
    if (state_ != FISH_STATE_STRUGGLE && !isClearUp_) ChangeState(FISH_STATE_STRUGGLE);
    ++struggleCount_;
}

}  // namespace dorvane
