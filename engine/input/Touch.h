#pragma once

#include "engine/base/Geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    int id = 0;      // the same from a finger's landing to its lifting
    Point location;  // design units
};

// How a single-touch listener takes part.
struct TouchPolicy {
    int priority = 0;       // lower is asked first
    bool swallows = false;  // a touch that it claims goes to nobody after it
};

}  // namespace engine
