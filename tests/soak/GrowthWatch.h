// Finds leaks by weighing the process whenever the game is in one and the same situation. Every weighing is
// compared with the first, so that a slow leak adds up.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace dorvane::soak {

inline constexpr std::size_t kKiB = 1024;

struct Weight {
    std::size_t objects = 0;
    std::size_t heapBytes = 0;
};

class GrowthWatch {
public:
    // `allowance` is how much may differ between two such situations in a game that has no leak.
    GrowthWatch(std::string situation, Weight allowance);

    // Throws a Failure when the game has outgrown the allowance.
    void weigh();
    void print(std::FILE* out) const;

private:
    std::string situation_;
    Weight allowance_;
    Weight first_;
    Weight most_;
    Weight last_;
    int weighings_ = 0;
};

}  // namespace dorvane::soak
