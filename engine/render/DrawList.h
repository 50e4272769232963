// One frame as a list of quads in design units, back to front. Neighbours with the same texture and blend
// mode form a batch, and a batch is one draw call.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Geometry.h"

namespace engine {

enum class Blend { Alpha, Additive, Opaque };

struct Vertex {
    Point position;
    Point uv;
    Color color;  // premultiplied
};

// Corners in order around the quad.
using Quad = std::array<Vertex, 4>;

struct Batch {
    Texture* texture = nullptr;
    Blend blend = Blend::Alpha;
    std::size_t first = 0;
    std::size_t count = 0;
};

class DrawList {
public:
    // Starts a new frame. Quads wholly outside the screen are dropped as they come.
    void reset(Size screen);

    void add(Texture& texture, const Patch& patch, const Transform& toScreen, Color color,
             Blend blend = Blend::Alpha);
    // Any convex four corners of the patch; two may be equal.
    void addCorners(Texture& texture, const Patch& patch, const std::array<Point, 4>& corners,
                    const Transform& toScreen, Color color);

    Size screen() const { return screen_; }
    std::span<const Quad> quads() const { return quads_; }
    std::span<const Batch> batches() const { return batches_; }

private:
    void push(Texture& texture, Quad quad, Color color, Blend blend);

    Size screen_;
    std::vector<Quad> quads_;
    std::vector<Batch> batches_;
};

}  // namespace engine
