#include "tests/soak/WatchedGame.h"

#include <cmath>

#include "engine/scene/Director.h"
#include "tests/soak/Failure.h"

namespace dorvane::soak {
namespace {

constexpr int kStepsBetweenLooks = 10;
// Shares no factor with a second, so it meets every phase of every animation.
constexpr int kStepsBetweenDrawLists = 37;
// A turn of the sea's cycle takes about ten minutes.
constexpr int kMaxSecondsBetweenFormations = 30 * 60;
// The seas differ, and shots, coins and sparks may be under way.
constexpr Weight kEmptySeaAllowance{.objects = 400, .heapBytes = 1024 * kKiB};

}  // namespace

WatchedGame::WatchedGame() : emptySea_("on an empty sea", kEmptySeaAllowance) {}

bool WatchedGame::isFormationDue() {
    return states().getGameMode() >= GROUP_MODE_FIRST_FORMATION;
}

void WatchedGame::run(int steps) {
    for (; steps > 0; --steps) {
        step();
        ++stepsRun_;
        watchSea();
        if (stepsRun_ % kStepsBetweenLooks == 0) coverage_.look();
        if (stepsRun_ % kStepsBetweenDrawLists == 0) checkDrawList();
    }
    checkLog();
    if (Director::get().hasEnded()) throw Failure("the game has ended by itself");

    // The recorders would be the first thing to grow.
    for (test::Calls* calls : {&host().calls, &sounds().effects, &sounds().controls, &sounds().preloaded}) {
        *calls = test::Calls();
    }
}

void WatchedGame::checkLog() {
    const auto errors = takeErrors();
    if (!errors.empty()) throw Failure("error in the log: " + errors.front());
}

void WatchedGame::watchSea() {
    if (states().getPlayedSceneCount() != formations_) {
        formations_ = states().getPlayedSceneCount();
        lastFormationTime_ = states().getTotalGameTime();
        emptySea_.weigh();
    }
    if (states().getTotalGameTime() - lastFormationTime_ > kMaxSecondsBetweenFormations) {
        throw Failure("the sea's cycle has stalled");
    }
}

void WatchedGame::checkDrawList() {
    const DrawList& list = Director::get().buildDrawList();
    if (list.quads().empty()) throw Failure("the screen is blank");
    for (const Quad& quad : list.quads()) {
        for (const Vertex& corner : quad) {
            if (!std::isfinite(corner.position.x + corner.position.y + corner.uv.x + corner.uv.y)) {
                throw Failure("a picture has a corner that is no number");
            }
        }
    }
}

}  // namespace dorvane::soak
