// The game's window with its OpenGL ES 2 context.
#pragma once

#include <SDL.h>

#include <memory>

#include "desktop/Options.h"
#include "engine/base/Geometry.h"

namespace dorvane::desktop {

class Window {
public:
    // Throws StartError.
    explicit Window(const Options& options);

    // Of the surface, which on a dense screen has more pixels than the window has points.
    WindowSize pixelSize() const;
    engine::Point pixelAt(int windowX, int windowY) const;

    // Showing a frame waits for a display that refreshes at the game's own rate.
    bool isPacedByDisplay() const;
    void showFrame() const { SDL_GL_SwapWindow(window_.get()); }
    void showError(const char* title, const char* text) const;

private:
    struct Video {
        Video();
        Video(const Video&) = delete;
        Video& operator=(const Video&) = delete;
        ~Video() { SDL_Quit(); }
    };

    Video video_;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window_{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context_{nullptr, SDL_GL_DeleteContext};
    bool waitsForDisplay_ = false;
};

}  // namespace dorvane::desktop
