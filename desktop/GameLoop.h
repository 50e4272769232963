// Runs the game in a window until it ends, the window is closed or a signal asks it to stop;
// startup::shutDown() then saves once. The mouse and fingers are the touch, Esc is the back key, and
// minimised is the background.
#pragma once

#include <chrono>

#include "desktop/Window.h"
#include "engine/input/Touch.h"

namespace dorvane::desktop {

class GameLoop {
public:
    explicit GameLoop(const Window& window) : window_(window) {}

    // From here on SIGINT, SIGTERM and SIGHUP end the loop and not the process.
    static void catchStopSignals();

    void run();

private:
    using Clock = std::chrono::steady_clock;

    void handle(const SDL_Event& event);
    void handleWindow(const SDL_WindowEvent& event);
    void mouse(engine::TouchPhase phase, int x, int y) const;
    void finger(engine::TouchPhase phase, const SDL_TouchFingerEvent& event) const;
    void frame();
    void sleepUntilNextFrame();

    const Window& window_;
    Clock::time_point nextFrame_;
    bool running_ = true;
    bool minimised_ = false;
};

}  // namespace dorvane::desktop
