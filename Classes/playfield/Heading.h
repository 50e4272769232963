// The pictures of fish, shots and the cannon all point left, and sprites turn clockwise, while headings are
// degrees counter-clockwise from +x.
#pragma once

namespace dorvane {

constexpr float rotationForHeading(float heading) {
    return 180 - heading;
}

constexpr float headingOfRotation(float rotation) {
    return 180 - rotation;
}

// For a trail, which streams out behind what leaves it.
constexpr float oppositeHeading(float heading) {
    return heading + 180;
}

}  // namespace dorvane
