// The game's code lives in the namespace dorvane and uses the engine's names as its own.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace dorvane {
using namespace engine;
}
