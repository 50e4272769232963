/*
 * Drives the game and checks it on the way, throwing a Failure at the first thing found wrong.
 * run() is the main loop: the account and the sea's cycle are looked at after every step, coverage
 * and the draw list less often, the log once at the end. Touches, taps and the back key end with a
 * look of the account too, so their effect is booked before the next step. Leaving the game takes
 * a look before the driver acts and a check of the save after it.
 */
#include "tests/soak/WatchedGame.h"

#include <cmath>

#include "Classes/Startup.h"
#include "engine/scene/Director.h"
#include "tests/soak/Failure.h"

namespace dorvane::soak {
namespace {

// A dialog that comes and goes between two looks is not counted.
constexpr int kStepsBetweenLooks = 10;
// Shares no factor with a second, so it meets every phase of every animation.
constexpr int kStepsBetweenDrawLists = 37;
// A turn of the sea's cycle takes about ten minutes.
constexpr int kMaxSecondsBetweenFormations = 30 * 60;
// The seas differ, and shots, coins and sparks may be under way.
constexpr Weight kEmptySeaAllowance{.objects = 400, .heapBytes = 1024 * kKiB};

}  // namespace

WatchedGame::WatchedGame() : emptySea_("on an empty sea", kEmptySeaAllowance) {
    // The input methods find the account through this pointer, so only one instance may be alive
    // at a time.
    current_ = this;
}

WatchedGame::~WatchedGame() {
    current_ = nullptr;
}

void WatchedGame::launch() {
    JourneyDriver::launch();
    setSurface(surface_);
    // Must follow the driver's launch, as the account starts from the loaded save.
    account_.open();
}

void WatchedGame::enterBackground() {
    account_.look();
    // The look comes first, so that everything won up to now is booked before the account notes
    // the departure.
    account_.departure();
    JourneyDriver::enterBackground();
    account_.check("going to the background");
}

void WatchedGame::enterForeground() {
    JourneyDriver::enterForeground();
    account_.arrival();
    account_.look();
}

void WatchedGame::shutDown() {
    account_.look();
    JourneyDriver::shutDown();
    account_.check("closing the game");
}

bool WatchedGame::isFormationDue() {
    return states().getGameMode() >= GROUP_MODE_FIRST_FORMATION;
}

void WatchedGame::run(int steps) {
    for (; steps > 0; --steps) {
        step();
        ++stepsRun_;
        account_.look();
        watchSea();
        if (stepsRun_ % kStepsBetweenLooks == 0) coverage_.look();
        if (stepsRun_ % kStepsBetweenDrawLists == 0) checkDrawList();
    }
    // Also reached with zero steps, so run(0) still checks the log for errors caused by input.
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
        // Weighed only when the count of played scenes changes, which is the same point of every
        // turn and so makes the weights comparable.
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
            // One sum tests all four numbers, since an infinity or a NaN in any of them leaves the
            // sum not finite.
            if (!std::isfinite(corner.position.x + corner.position.y + corner.uv.x + corner.uv.y)) {
                throw Failure("a picture has a corner that is no number");
            }
        }
    }
}

void WatchedGame::touch(TouchPhase phase, Point point, int id) {
    JourneyDriver::touch(phase, point, id);
    current().account_.look();
}

void WatchedGame::tap(Point point) {
    JourneyDriver::tap(point);
    current().account_.look();
}

void WatchedGame::tap(const Node& node) {
    // Goes through the overload above, which already takes the look.
    tap(centerOnScreen(node));
}

void WatchedGame::tapButton(std::string_view frameKey) {
    JourneyDriver::tapButton(frameKey);
    current().account_.look();
}

void WatchedGame::back() {
    JourneyDriver::back();
    current().account_.look();
}

void WatchedGame::purchase(int coins) {
    // Books earlier changes first, so that they are not mixed up with the coins bought.
    current().account_.look();
    startup::reportPurchase(coins);
    current().account_.purchase(coins);
}

void WatchedGame::setSurface(Size pixels) {
    surface_ = pixels;
    Director::get().setSurfaceSize(pixels);
}

void WatchedGame::touchSurface(TouchPhase phase, Point point, int id) {
    const Rect view = Director::get().viewport();
    const float zoom = view.width / Config::kDesignSize.width;
    // Pixels count down from the top, points up from the bottom. With a zoom of 2, a view at (0,
    // 20) and a surface 680 high, the point (100, 50) becomes the pixel (200, 560).
    const Point pixel{view.x + point.x * zoom, surface().height - view.y - point.y * zoom};
    Director::get().surfaceTouch(phase, id, pixel);
    current().account_.look();
}

Point WatchedGame::pointAt(Point pixel) {
    const Rect view = Director::get().viewport();
    const float zoom = view.width / Config::kDesignSize.width;
    // The inverse of the sum in touchSurface(): the pixel (200, 560) gives (100, 50) again. A
    // pixel on the bars gives a point outside the design size, even a negative one.
    return {(pixel.x - view.x) / zoom, (surface().height - pixel.y - view.y) / zoom};
}

}  // namespace dorvane::soak
