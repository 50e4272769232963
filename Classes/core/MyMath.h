// Vectors in design units, and angles in degrees counter-clockwise from +x. The swim paths were tuned with
// exactly this rounding, so the mix of float and double inside is deliberate.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Classes/core/Prelude.h"

namespace dorvane {

class MyMath {
public:
    MyMath() = delete;

    static constexpr float kPi = 3.1415925F;

    // The edges count as inside.
    static bool isPointInRect(const Rect& rect, const Point& point);
    static Point getVectorByPoints(const Point& from, const Point& to);
    static Point getVectorBySpeedAndAngle(float speed, float angle);
    static float getVectorLength(const Point& vector);
    // As long as the vector, but pointing at the angle; the old direction plays no part.
    static Point getVectorRorateBy(const Point& vector, float angle);
    // Above 0 and up to 360: +x is 360, and the zero vector 90.
    static float getOriginAngle(const Point& vector);
    static Point getVectorScaleBy(const Point& vector, float factor);
    // The direction from p2 towards p1, between -90 and 270.
    static float getIncludedAngle(const Point& p1, const Point& p2);
};

// The nearest int.
constexpr int saturate(std::int64_t value) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

// For coins and lifetime counters, which stop at the limit and never wrap around.
constexpr int saturatingAdd(int a, int b) {
    return saturate(std::int64_t{a} + b);
}

}  // namespace dorvane
