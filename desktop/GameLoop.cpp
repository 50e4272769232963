/*
 * Each pass of run() empties SDL's event queue, draws one frame and sleeps until the next is due;
 * a minimised window still gets its events but draws nothing. Mouse and finger positions are
 * turned into surface pixels before the Director gets them. The loop ends through running_,
 * cleared by a quit event or by the game itself, or through stopRequested, set by a signal.
 */
#include "desktop/GameLoop.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <thread>

#include "Classes/Startup.h"
#include "Classes/core/Prelude.h"
#include "engine/scene/Director.h"

namespace dorvane::desktop {
namespace {

// A press, its moves and its release all carry this one id, so they form a single touch.
constexpr int kMouseTouchId = -1;
constexpr int kMinimisedNapMs = 200;  // short enough to notice a signal
constexpr std::chrono::nanoseconds kFrame =
    std::chrono::nanoseconds(std::chrono::seconds(1)) / kStepsPerSecond;

std::atomic<bool> stopRequested = false;

}  // namespace

void GameLoop::catchStopSignals() {
    // Very little is allowed inside a signal handler, so it only sets a flag, which run() reads
    // once a pass.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, [](int) { stopRequested = true; });
}

void GameLoop::run() {
    nextFrame_ = Clock::now();
    while (running_ && !stopRequested) {
        // Given a null pointer, SDL leaves the event in the queue, and the poll below still finds
        // it.
        if (minimised_) SDL_WaitEventTimeout(nullptr, kMinimisedNapMs);
        {
            // The inner braces end the Turn before the sleep, so it covers only the events and the
            // frame.
            const startup::Turn turn;
            for (SDL_Event event; SDL_PollEvent(&event) != 0;) handle(event);
            if (!minimised_) frame();
        }
        if (running_ && !minimised_) sleepUntilNextFrame();
    }
}

void GameLoop::frame() {
    const WindowSize size = window_.pixelSize();
    // Set anew for each frame, so a resized window needs no event handling of its own.
    Director::get().setSurfaceSize({static_cast<float>(size.width), static_cast<float>(size.height)});
    if (!startup::runFrame(std::chrono::duration<double>(Clock::now().time_since_epoch()).count())) {
        running_ = false;
        return;
    }
    window_.showFrame();
}

void GameLoop::sleepUntilNextFrame() {
    // A display that sets the pace must find us awake. Drivers promise that wait and do not always keep it,
    // so we still sleep, only a little less.
    const auto period = window_.isPacedByDisplay() ? kFrame * 9 / 10 : kFrame;
    // A late frame moves the schedule to the present instead of causing a burst to catch up. With
    // a 10 ms period, a frame due at 100 that ends at 130 gives 130 and not 110, and the next one
    // starts at once.
    nextFrame_ = std::max(nextFrame_ + period, Clock::now());
    std::this_thread::sleep_until(nextFrame_);
}

void GameLoop::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats; only the first press may count, or one long press would go
            // back several times.
            if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) Director::get().backKey();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            mouse(event.button.state == SDL_PRESSED ? TouchPhase::Began : TouchPhase::Ended, event.button.x,
                  event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0)
                mouse(TouchPhase::Moved, event.motion.x, event.motion.y);
            break;
        case SDL_FINGERDOWN:
            finger(TouchPhase::Began, event.tfinger);
            break;
        case SDL_FINGERMOTION:
            finger(TouchPhase::Moved, event.tfinger);
            break;
        case SDL_FINGERUP:
            finger(TouchPhase::Ended, event.tfinger);
            break;
        default:
            break;
    }
}

void GameLoop::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Both events can arrive for one change, and a window can be shown without having been
            // hidden, so background and foreground calls do not come in strict pairs.
            minimised_ = true;
            startup::enterBackground();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            startup::enterForeground();
            break;
        default:
            break;
    }
}

void GameLoop::mouse(TouchPhase phase, int x, int y) const {
    Director::get().surfaceTouch(phase, kMouseTouchId, window_.pixelAt(x, y));
}

void GameLoop::finger(TouchPhase phase, const SDL_TouchFingerEvent& event) const {
    // Fingers on a touchpad move the pointer; only those on a screen touch the sea.
    if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    // SDL gives finger positions as fractions of the window: 0.5 across a surface 1200 pixels wide
    // is 600. Mouse positions are in window points instead and go through pixelAt().
    const WindowSize size = window_.pixelSize();
    Director::get().surfaceTouch(
        phase, static_cast<int>(event.fingerId),
        {event.x * static_cast<float>(size.width), event.y * static_cast<float>(size.height)});
}

}  // namespace dorvane::desktop
