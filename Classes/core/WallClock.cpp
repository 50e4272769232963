#include "Classes/core/WallClock.h"

#include <utility>

namespace dorvane::wallclock {
namespace {

// Never destroyed: the last save, at process exit, still asks for the time.
Source& currentSource() {
    static auto* const source = new Source;
    return *source;
}

}  // namespace

TimeStamp now() {
    return currentSource() ? currentSource()() : std::time(nullptr);
}

void setSource(Source source) {
    currentSource() = std::move(source);
}

}  // namespace dorvane::wallclock
