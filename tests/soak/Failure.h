// What ends a soak run early; its text says what the game did wrong.
#pragma once

#include <stdexcept>

namespace dorvane::soak {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace dorvane::soak
