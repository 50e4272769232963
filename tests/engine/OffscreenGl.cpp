/*
 * Makes an OpenGL ES 2 context on a pbuffer and reads back what was drawn there. The constructor
 * tries the matching configurations in turn and leaves the first that works current on the calling
 * thread. Drawing and reading pixels must therefore happen on that thread while the object lives.
 */
#include "tests/engine/OffscreenGl.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <array>
#include <stdexcept>

namespace engine {

OffscreenGl::OffscreenGl(int width, int height)
    : width_(width),
      height_(height),
      display_(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)) {
    const std::array wanted{EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                            EGL_NONE};
    const std::array size{EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    const std::array version{EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

    eglInitialize(display_, nullptr, nullptr);
    std::array<EGLConfig, 256> configs{};
    EGLint count = 0;
    eglChooseConfig(display_, wanted.data(), configs.data(), configs.size(), &count);
    for (int i = 0; i < count; ++i) {
        EGLint redBits = 0;
        eglGetConfigAttrib(display_, configs[i], EGL_RED_SIZE, &redBits);
        // EGL treats colour sizes as minimums and lists deeper formats first, so exactly 8 bits
        // has to be checked here.
        if (redBits != 8) continue;
        surface_ = eglCreatePbufferSurface(display_, configs[i], size.data());
        context_ = eglCreateContext(display_, configs[i], EGL_NO_CONTEXT, version.data());
        if (eglMakeCurrent(display_, surface_, surface_, context_)) return;
    }
    throw std::runtime_error("no surfaceless OpenGL ES 2 context");
}

// The display stays initialised: ending it unloads the driver, whose own caches then look like leaks.
OffscreenGl::~OffscreenGl() {
    // A context that is still current is not destroyed at once, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglDestroySurface(display_, surface_);
}

std::vector<Color> OffscreenGl::pixels() const {
    std::vector<Color> pixels(static_cast<std::size_t>(width_) * height_);
    // Four-byte pixels meet the default row alignment of 4, so rows arrive without padding.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine
