/*
 * Measures live engine objects and heap bytes, keeps the first, highest and latest readings, and
 * throws once the latest exceeds the first by more than the allowance.
 */
#include "tests/soak/GrowthWatch.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/base/Ref.h"
#include "tests/soak/Failure.h"

// Present only under a sanitizer, whose allocator takes the place of the C library's.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::weak]] std::size_t __sanitizer_get_current_allocated_bytes();

namespace dorvane::soak {
namespace {

std::size_t heapInUse() {
    // A weak function that nobody defines has a null address, so this asks whether a sanitizer is
    // linked in.
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    const auto heap = mallinfo2();
    // Blocks that malloc maps on their own are missing from uordblks, so hblkhd is added.
    return heap.uordblks + heap.hblkhd;
}

}  // namespace

GrowthWatch::GrowthWatch(std::string situation, Weight allowance)
    : situation_(std::move(situation)), allowance_(allowance) {}

void GrowthWatch::weigh() {
    last_ = {engine::Object::liveCount(), heapInUse()};
    if (weighings_++ == 0) first_ = last_;
    most_ = {std::max(most_.objects, last_.objects), std::max(most_.heapBytes, last_.heapBytes)};

    // With 1000 objects at first and 400 allowed, 1400 pass and 1401 throw. Adding to the first
    // avoids an unsigned difference that would wrap when the count has fallen.
    if (last_.objects > first_.objects + allowance_.objects) {
        throw Failure("live objects have grown " + situation_);
    }
    if (last_.heapBytes > first_.heapBytes + allowance_.heapBytes) {
        throw Failure("the heap has grown " + situation_);
    }
}

void GrowthWatch::print(std::FILE* out) const {
    std::fprintf(out, "%s, %d times (first, most, last): %zu, %zu, %zu objects; %zu, %zu, %zu KiB of heap\n",
                 situation_.c_str(), weighings_, first_.objects, most_.objects, last_.objects,
                 first_.heapBytes / kKiB, most_.heapBytes / kKiB, last_.heapBytes / kKiB);
}

}  // namespace dorvane::soak
