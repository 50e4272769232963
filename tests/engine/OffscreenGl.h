// A current OpenGL ES 2 context that needs no display, and its pixels.
#pragma once

#include <EGL/egl.h>

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class OffscreenGl {
public:
    // Throws when the machine cannot make one.
    OffscreenGl(int width, int height);
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;
    ~OffscreenGl();

    // Rows from the bottom.
    std::vector<Color> pixels() const;

private:
    int width_;
    int height_;
    EGLDisplay display_;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace engine
