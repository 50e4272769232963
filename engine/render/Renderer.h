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
    // Whether the context that is current is the one drawn with so far, or there has been none yet. A new
    // context may hand out the very names that the old one did, so a name alone proves nothing.
    virtual bool holdsCurrentContext() const = 0;
    // The context was lost and a new one is current: everything that lived in the old one is made again.
    virtual void contextRecreated() = 0;
};

// Draws with the OpenGL ES 2 context that is current whenever draw() is called.
std::unique_ptr<Renderer> makeGlRenderer();

}  // namespace engine
