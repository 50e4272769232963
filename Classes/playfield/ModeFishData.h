// The ten formations that cross the cleared sea, one row for each fish, and the modes of the sea's cycle.
#pragma once

#include <cstdint>
#include <vector>

namespace dorvane {

// The values from the first formation to the last each launch the formation of that number. Any value not
// named here acts as GROUP_MODE_NORMAL.
enum FISHES_GROUP_MODE : int {
    GROUP_MODE_CLEAR_UP = 0,
    GROUP_MODE_NORMAL = 1,
    GROUP_MODE_FIRST_FORMATION = 2,
    GROUP_MODE_LAST_FORMATION = 11,
};

struct ModeFishData {
    // In design units: the fish's offset from a straight path that its sub-group shares, the start of its
    // own ellipse, or a point of its own circle, as the formation's launch decides.
    float x = 0;
    float y = 0;
    int kind = 0;
    std::int16_t subGroup = 0;
};

// Empty for a mode that is no formation.
std::vector<ModeFishData> getSpecialModeFishesData(FISHES_GROUP_MODE mode);

}  // namespace dorvane
