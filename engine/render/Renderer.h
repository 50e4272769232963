// Turns a list of quads into pixels.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    // Clears the surface to black and draws the list into the viewport (pixels from the bottom left).
    virtual void draw(const DrawList& list, const Rect& viewport) = 0;
    // The context was lost and a new one is current: everything that lived in the old one is made again.
    virtual void contextRecreated() = 0;
};

// Draws with the OpenGL ES 2 context that is current whenever draw() is called.
std::unique_ptr<Renderer> makeGlRenderer();

}  // namespace engine
