/*
 * Converts between vectors given by their components and vectors given by length and angle.
 * Turning and scaling both rebuild the vector from its length and an angle. The two functions that
 * find an angle take it from the slope and then correct it by the signs.
 */
#include "Classes/core/MyMath.h"

#include <cmath>

namespace dorvane {
namespace {

constexpr double kDegreesPerRadian = 57.29578399658203;

// Between -90 and 90.
float angleOfSlope(float slope) {
    return static_cast<float>(std::atan(double{slope}) * kDegreesPerRadian);
}

}  // namespace

bool MyMath::isPointInRect(const Rect& rect, const Point& point) {
    return rect.contains(point);
}

Point MyMath::getVectorByPoints(const Point& from, const Point& to) {
    return to - from;
}

Point MyMath::getVectorBySpeedAndAngle(float speed, float angle) {
    const double radians = angle * kPi / 180;
    return {static_cast<float>(speed * std::cos(radians)), static_cast<float>(speed * std::sin(radians))};
}

float MyMath::getVectorLength(const Point& vector) {
    return static_cast<float>(std::sqrt(double{vector.x * vector.x + vector.y * vector.y}));
}

Point MyMath::getVectorRorateBy(const Point& vector, float angle) {
    const float length = getVectorLength(vector);
    return length == 0 ? Point{} : getVectorBySpeedAndAngle(length, angle);
}

float MyMath::getOriginAngle(const Point& vector) {
    // A vertical vector has no slope, so it is settled before the division.
    if (vector.x == 0) return vector.y < 0 ? 270 : 90;
    const float angle = angleOfSlope(vector.y / vector.x);
    // The slope is the same for opposite directions, so the sign of x decides: (-1, 1) gives -45 +
    // 180 = 135, and (1, -1) gives -45 + 360 = 315.
    if (vector.x < 0) return angle + 180;
    return vector.y <= 0 ? angle + 360 : angle;
}

Point MyMath::getVectorScaleBy(const Point& vector, float factor) {
    return getVectorBySpeedAndAngle(getVectorLength(vector) * factor, getOriginAngle(vector));
}

float MyMath::getIncludedAngle(const Point& p1, const Point& p2) {
    if (p1.x == p2.x) return p1.y >= p2.y ? 90 : 270;
    const float angle = angleOfSlope((p2.y - p1.y) / (p2.x - p1.x));
    // With p1 at (0, 0) and p2 at (1, 1) the slope gives 45, and adding 180 makes it 225, which
    // points from p2 back to p1.
    return p2.x > p1.x ? angle + 180 : angle;
}

}  // namespace dorvane
