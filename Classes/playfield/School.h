// A school is fish of one kind on one of the kind's paths. Most stand in a loose ring about the path's
// point; the little DVNFishNemo usually swims in a line instead, twice as many and twice as fast.
#pragma once

#include <cstdint>

#include "Classes/playfield/DVNFishObj.h"

namespace dorvane {

// The size and speed of a school before any doubling.
struct FishCreateInfo {
    std::int16_t count = 0;
    float speed = 0;
};

// Draws the school's shape and path, puts its fish on the layer and appends them to the list.
void addSchool(int type, FishCreateInfo info, int groupNo, Node& layer, FishList& fishes);

// Puts a closed shell at the position and appends it to the list.
void addShell(Point position, Node& layer, FishList& fishes);

// A dead fish leaves the list; a shell stays and comes back.
void retireDead(FishList::iterator entry, FishList& fishes);

}  // namespace dorvane
