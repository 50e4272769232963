/*
 * Turns a path time into a point for each kind of swim path. The Bezier, circle and line work it
 * out from t alone, so they can be asked in any order and shared between fish. The ellipse
 * remembers where it is and passes through approach, turns and exit in that order, so each call
 * moves it on and t has to grow from call to call.
 */
#include "Classes/playfield/DVNMoves.h"

#include <cmath>

#include "Classes/core/Config.h"
#include "Classes/core/MyMath.h"

namespace dorvane {
namespace {

// The circle's own, coarser, idea of a turn and a quarter turn.
constexpr float kCircleTurn = 6.28F;
constexpr float kCircleQuarter = 1.57F;

constexpr float kQuarterTurn = 1.5707963F;
constexpr float kThreeQuarterTurn = 4.712389F;
constexpr float kFullTurn = 6.283185F;

// Design units for each call, whatever the fish's speed.
constexpr float kApproachStep = 2.17F;
constexpr float kExitStep = 5;

// How an ellipse's other radius follows from the one that its start point fixes.
constexpr float kWidthPerHeight = 2;
constexpr float kHeightPerWidth = 0.7F;

// The division leaves no remainder at any step: for i = 2 and degree 3 the binomial goes 1, 3, 3.
// The exponents are whole numbers, so a t above 1 is valid too and carries the curve on past its
// last point.
float bernsteinWeight(int i, int degree, float t) {
    int binomial = 1;
    for (int k = 1; k <= i; ++k) binomial = binomial * (degree - k + 1) / k;
    return static_cast<float>(binomial) * std::pow(t, static_cast<float>(i)) *
           std::pow(1 - t, static_cast<float>(degree - i));
}

Point onEllipse(Point centre, Point radii, double angle) {
    return {static_cast<float>(centre.x + radii.x * std::cos(angle)),
            static_cast<float>(centre.y + radii.y * std::sin(angle))};
}

// Cuts off the fraction, so 2.9 counts as 2.
float wholeDistance(float a, float b) {
    return std::trunc(std::abs(a - b));
}

}  // namespace

DVNBezierMoves::DVNBezierMoves(std::span<const Point> points) {
    if (points.size() >= 2) points_.assign(points.begin(), points.end());
}

Point DVNBezierMoves::getCurMovePos(float t) {
    // Without points the degree is -1, the loop does not run and the origin is returned.
    const int degree = static_cast<int>(points_.size()) - 1;
    Point sum;
    for (int i = 0; i <= degree; ++i) sum += points_[i] * bernsteinWeight(i, degree, t);
    return sum;
}

DVNCircleMoves::DVNCircleMoves(Point centre, Point start)
    : centre_(centre), radius_(MyMath::getVectorLength(start - centre)) {}

Point DVNCircleMoves::getCurMovePos(float t) {
    // At t = 0 the angle is a quarter turn back, which is straight below the centre.
    return onEllipse(centre_, {radius_, radius_}, t - kCircleQuarter);
}

float DVNCircleMoves::getLifeTimeMax() const {
    return kCircleTurn;
}

DVNElipseMoves::DVNElipseMoves(Point centre, Point start, std::int16_t loops)
    : centre_(centre), current_(start), loops_(loops) {
    const bool fromLeft = start.x < centre.x;
    const bool fromBelow = start.y < centre.y;

    // A start within the screen's height swims in sideways, otherwise one within its width swims
    // in up or down. The height is tested first, so it decides for a start within both.
    if (start.y > 0 && start.y < Config::kDesignSize.height) {
        direction_ = {fromLeft ? 1.0F : -1.0F, 0};
        startAngle_ = fromLeft ? kQuarterTurn : kThreeQuarterTurn;
        mirrored_ = !fromBelow;
    } else if (start.x > 0 && start.x < Config::kDesignSize.width) {
        direction_ = {0, fromBelow ? 1.0F : -1.0F};
        startAngle_ = fromBelow ? MyMath::kPi : 0;
        mirrored_ = !fromLeft;
    }

    // The axis that the fish does not travel along fixes one radius and the ratio gives the other:
    // entering sideways 140 below the centre makes radii of 280 by 140.
    if (direction_.x == 0) {
        radii_.x = wholeDistance(start.x, centre.x);
        radii_.y = radii_.x * kHeightPerWidth;
    } else {
        radii_.y = wholeDistance(start.y, centre.y);
        radii_.x = radii_.y * kWidthPerHeight;
    }
}

Point DVNElipseMoves::getCurMovePos(float t) {
    if (phase_ == Phase::Approach && hasArrived()) {
        phase_ = Phase::Turns;
        // The turns are measured from here, however long the approach took. Five loops then last 5
        // * 6.283185, about 31.4, of path time.
        turnsStart_ = t;
    } else if (phase_ == Phase::Turns && t - turnsStart_ > static_cast<float>(loops_) * kFullTurn) {
        phase_ = Phase::Exit;
    }

    if (phase_ == Phase::Turns) {
        current_ = pointOnEllipse(t);
    } else {
        // The exit goes on from the last point of the turns, in the direction of the approach.
        current_ += direction_ * (phase_ == Phase::Exit ? kExitStep : kApproachStep);
    }
    return current_;
}

float DVNElipseMoves::getLifeTimeMax() const {
    constexpr double kPerTurn = 6.28;
    constexpr double kStraightStretches = 30;
    return static_cast<float>(loops_ * kPerTurn + kStraightStretches);
}

bool DVNElipseMoves::hasArrived() const {
    // With the fraction cut off, this holds for less than 3 units on either side of the centre. A
    // step of 2.17 cannot jump over that band. Either axis will do, since the approach moves along
    // just one.
    return wholeDistance(current_.x, centre_.x) <= kApproachStep ||
           wholeDistance(current_.y, centre_.y) <= kApproachStep;
}

Point DVNElipseMoves::pointOnEllipse(float t) const {
    return onEllipse(centre_, {mirrored_ ? radii_.x : -radii_.x, -radii_.y}, (t - turnsStart_) + startAngle_);
}

Point DVNLineMoves::getCurMovePos(float t) {
    // Going from (0, 0) to (100, 40) with a duration of 2, t = 0.5 gives (25, 10). A t past the
    // duration runs on along the same line.
    return {from_.x + t * span_.x / duration(), from_.y + t * span_.y / duration()};
}

}  // namespace dorvane
