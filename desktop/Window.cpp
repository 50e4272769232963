/*
 * Opens an SDL window with its graphics context and translates between window points and surface
 * pixels. The order of the steps matters: SDL is started first, the context's attributes are set
 * before the window is made, and the swap interval comes last because it needs a current context.
 * When a step throws, what was already made is released in reverse: context, window, then SDL.
 */
#include "desktop/Window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/scene/Scheduler.h"

namespace dorvane::desktop {
namespace {

constexpr WindowSize kShape{5, 3};
constexpr int kPreferredMultiple = 240;  // 1200 x 720
constexpr int kRoomForTitleBar = 40;

WindowSize defaultSize() {
    int multiple = kPreferredMultiple;
    if (SDL_Rect room; SDL_GetDisplayUsableBounds(0, &room) == 0) {
        // The largest 5:3 size that fits, up to the preferred one. Usable bounds of 1280x700 allow
        // 256 by width and 220 by height, which gives 1100x660.
        multiple = std::min({multiple, room.w / kShape.width, (room.h - kRoomForTitleBar) / kShape.height});
    }
    return {multiple * kShape.width, multiple * kShape.height};
}

StartError failure(const std::string& what) {
    // SDL keeps only its latest error, so this must be called before any other SDL call.
    return StartError{what + ": " + SDL_GetError()};
}

}  // namespace

Window::Video::Video() {
    // Left to choose, SDL falls back to a driver that shows nothing. SDL_VIDEODRIVER still overrides this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
    // SDL would otherwise turn SIGINT and SIGTERM into quit events; GameLoop catches them itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Otherwise SDL would also report each finger as a mouse, and one tap would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The click that brings the window to the front also counts as a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw failure("no display to open a window on");
}

Window::Window(const Options& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    const WindowSize size = options.size.value_or(defaultSize());
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_.reset(SDL_CreateWindow("Dorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                   size.height, flags));
    if (!window_) throw failure("cannot open a window");
    SDL_SetWindowMinimumSize(window_.get(), kSmallestWindow.width, kSmallestWindow.height);

    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) throw failure("no OpenGL ES 2 on this display");
    waitsForDisplay_ = SDL_GL_SetSwapInterval(1) == 0;
}

WindowSize Window::pixelSize() const {
    WindowSize size;
    SDL_GL_GetDrawableSize(window_.get(), &size.width, &size.height);
    return size;
}

engine::Point Window::pixelAt(int windowX, int windowY) const {
    WindowSize points;
    SDL_GetWindowSize(window_.get(), &points.width, &points.height);
    // A window 1200 points wide with 2400 pixels has density 2, so point (100, 50) is pixel (200,
    // 100). The ratio of the widths serves both axes.
    const float density = static_cast<float>(pixelSize().width) / static_cast<float>(points.width);
    return engine::Point{static_cast<float>(windowX), static_cast<float>(windowY)} * density;
}

bool Window::isPacedByDisplay() const {
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode);
    // The margin of 1 allows for rates cut to whole numbers, such as 59 for 59.94. An unknown rate
    // stays 0 and does not match. The display is looked up on each call, since the window may have
    // moved to another.
    return waitsForDisplay_ && std::abs(mode.refresh_rate - engine::kStepsPerSecond) <= 1;
}

void Window::showError(const char* title, const char* text) const {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, window_.get());
}

}  // namespace dorvane::desktop
