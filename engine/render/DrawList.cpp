/*
 * Gathers a frame's quads and groups them into batches as they come. add() and addCorners() turn a
 * patch into four vertices on the screen and pass them to push(), which drops what cannot show,
 * tints the rest and extends the last batch or opens a new one. Order is kept, so another texture
 * in between splits a batch.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {
namespace {

// Adding 127 rounds to the nearest value: channel 200 at alpha 128 gives 25727 / 255 = 100.
Color premultiplied(Color color) {
    const auto scaled = [&](std::uint8_t channel) {
        return static_cast<std::uint8_t>((channel * color.a + 127) / 255);
    };
    return {scaled(color.r), scaled(color.g), scaled(color.b), color.a};
}

// All four corners must lie beyond the same edge, so a large quad that spans the screen with every
// corner outside is kept.
bool isOffScreen(const Quad& quad, Size screen) {
    const auto all = [&](auto outside) { return std::ranges::all_of(quad, outside, &Vertex::position); };
    return all([](Point p) { return p.x <= 0; }) || all([&](Point p) { return p.x >= screen.width; }) ||
           all([](Point p) { return p.y <= 0; }) || all([&](Point p) { return p.y >= screen.height; });
}

}  // namespace

void DrawList::reset(Size screen) {
    screen_ = screen;
    quads_.clear();
    batches_.clear();
}

void DrawList::add(Texture& texture, const Patch& patch, const Transform& toScreen, Color color,
                   Blend blend) {
    const auto& [area, uv] = patch;
    if (area.width <= 0 || area.height <= 0) return;
    // Design y grows upwards while v grows down the picture, so the lower edge of the area takes
    // uv.maxY().
    push(texture,
         {{{toScreen.apply({area.x, area.y}), {uv.x, uv.maxY()}, {}},
           {toScreen.apply({area.maxX(), area.y}), {uv.maxX(), uv.maxY()}, {}},
           {toScreen.apply({area.maxX(), area.maxY()}), {uv.maxX(), uv.y}, {}},
           {toScreen.apply({area.x, area.maxY()}), {uv.x, uv.y}, {}}}},
         color, blend);
}

void DrawList::addCorners(Texture& texture, const Patch& patch, const std::array<Point, 4>& corners,
                          const Transform& toScreen, Color color) {
    Quad quad;
    std::ranges::transform(corners, quad.begin(), [&](Point corner) {
        return Vertex{toScreen.apply(corner), patch.uvAt(corner), {}};
    });
    push(texture, quad, color, Blend::Alpha);
}

void DrawList::push(Texture& texture, Quad quad, Color color, Blend blend) {
    if (color.a == 0 || isOffScreen(quad, screen_)) return;
    // Not blending a whole sea of opaque pixels is a large saving on software GL.
    if (blend == Blend::Alpha && color.a == 255 && texture.info().opaque) blend = Blend::Opaque;

    // The blend must be settled before this test, and `first` is the index that the quad gets
    // below.
    if (batches_.empty() || batches_.back().texture != &texture || batches_.back().blend != blend) {
        batches_.push_back({&texture, blend, quads_.size(), 0});
    }
    ++batches_.back().count;
    const Color tint = premultiplied(color);
    for (Vertex& vertex : quad) vertex.color = tint;
    quads_.push_back(quad);
}

}  // namespace engine
