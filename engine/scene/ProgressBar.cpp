/*
 * Draws the filled share of a frame in one of two ways. A bar, or anything at 100 per cent, is one
 * clipped rectangle. A pie is cut out of the frame's rectangle by the two clock hands that bound
 * it, in up to two wedges, which go to the draw list as four-cornered pieces.
 */
#include "engine/scene/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

// The direction of a clock's hand after that share of a turn.
Point handAt(float turn) {
    // Turns run clockwise from 12 o'clock with y pointing up: 0 gives (0, 1), and 0.25 gives (1,
    // 0).
    const float radians = turn * 2 * std::numbers::pi_v<float>;
    return {std::sin(radians), std::cos(radians)};
}

// The part of a convex outline that lies to the right of the line through `origin` along `direction`.
std::vector<Point> rightOf(const std::vector<Point>& outline, Point origin, Point direction) {
    // Positive to the right of the line, zero on it, negative to the left.
    const auto side = [&](Point p) {
        return (p.x - origin.x) * direction.y - (p.y - origin.y) * direction.x;
    };
    std::vector<Point> kept;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point from = outline[i];
        const Point to = outline[(i + 1) % outline.size()];
        if (side(from) >= 0) kept.push_back(from);
        // The edge crosses the line, so the crossing becomes a corner: with sides 3 and -1 it lies
        // 3/4 of the way along. A corner on the line gives a product of 0 and is not added twice.
        if (side(from) * side(to) < 0)
            kept.push_back(from + (to - from) * (side(from) / (side(from) - side(to))));
    }
    return kept;
}

}  // namespace

ProgressBar::ProgressBar(Ref<SpriteFrame> frame, Fill fill) : frame_(std::move(frame)), fill_(fill) {
    setAnchor({0.5F, 0.5F});
    if (frame_) setContentSize(frame_->size());
}

void ProgressBar::setPercentage(float percentage) {
    // The comparison also turns NaN into 0.
    percentage_ = percentage > 0 ? std::min(percentage, 100.0F) : 0;
}

void ProgressBar::draw(DrawList& list, const Transform& toScreen) const {
    if (!frame_) return;
    const float share = percentage_ / 100;
    const Size size = frame_->size();

    if (fill_ == Fill::FromLeft || fill_ == Fill::FromBottom || share == 1) {
        const Rect filled = fill_ == Fill::FromLeft ? Rect{0, 0, size.width * share, size.height}
                                                    : Rect{0, 0, size.width, size.height * share};
        list.add(frame_->texture(), frame_->patch().clippedTo(filled), toScreen, color());
        return;
    }
    // Each half of the dial on its own, since only a wedge of up to half a turn is convex.
    const float from = fill_ == Fill::Clockwise ? 0 : 1 - share;
    const float to = fill_ == Fill::Clockwise ? share : 1;
    // At 75 per cent counter-clockwise the wedges are 0.25 to 0.5 and 0.5 to 1. At 30 per cent
    // clockwise the second would run from 0.5 to 0.3, and is dropped as empty.
    drawWedge(list, toScreen, from, std::min(to, 0.5F));
    drawWedge(list, toScreen, std::max(from, 0.5F), to);
}

void ProgressBar::drawWedge(DrawList& list, const Transform& toScreen, float fromTurn, float toTurn) const {
    if (toTurn <= fromTurn) return;
    const Patch& patch = frame_->patch();
    const Rect& area = patch.area;
    const Point center = frame_->size().center();

    std::vector<Point> wedge{
        {area.x, area.y}, {area.maxX(), area.y}, {area.maxX(), area.maxY()}, {area.x, area.maxY()}};
    // Right of the first hand and, with the second hand reversed, left of that one.
    wedge = rightOf(rightOf(wedge, center, handAt(fromTurn)), center, handAt(toTurn) * -1);
    // A fan around corner 0, two triangles a piece. Five corners give 0-1-2-3 and 0-3-4-4, where
    // the repeated corner leaves a single triangle.
    for (std::size_t i = 1; i + 1 < wedge.size(); i += 2) {
        const Point last = wedge[std::min(i + 2, wedge.size() - 1)];
        list.addCorners(frame_->texture(), patch, {wedge[0], wedge[i], wedge[i + 1], last}, toScreen,
                        color());
    }
}

}  // namespace engine
