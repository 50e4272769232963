// What sets one kind of fish apart from another, as plain data. The values are in FishTable.cpp, the swim
// routes in FishRoutes.h and the collision circles in FishCircles.h.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "Classes/core/Prelude.h"
#include "Classes/playfield/FrameAnimation.h"

namespace dorvane {

enum FISH_TYPE : int {
    FISH_NEMO = 1,
    FISH_CLOWN = 2,
    FISH_BLUE = 3,
    FISH_GOLD = 4,
    FISH_SPINE = 5,
    FISH_TURTLE = 6,
    FISH_LANTERN = 7,
    FISH_CUTTLE = 8,
    FISH_SKATE = 9,
    FISH_WHALE = 10,
    FISH_MERMAID = 11,
    FISH_GOLD_WHALE = 12,
    FISH_SHELL = 13,
};

// The control points of a Bézier path, in design units.
class Route {
public:
    constexpr Route(std::initializer_list<Point> points) : count_(points.size()) {
        std::ranges::copy(points, points_.begin());
    }

    constexpr std::span<const Point> points() const { return {points_.data(), count_}; }

private:
    std::array<Point, 5> points_{};
    std::size_t count_;
};

// In the units of the kind's drawing, with y pointing down. The weight is the share of the fish it stands
// for.
struct CollisionCircle {
    float x = 0;
    float y = 0;
    float radius = 0;
    float weight = 0;
};

// The circles of a run of frames in which the body holds still. Unused circles weigh nothing.
struct CollisionPose {
    int firstFrame;
    int lastFrame;
    std::array<CollisionCircle, 9> circles;
};

struct CollisionShape {
    Point ClsCenterPt;  // the point of the drawing that lies on the sprite's centre
    float divisor = 1;  // units of the drawing to one design unit
    // A frame without a pose cannot be hit.
    std::span<const CollisionPose> CollisionPts;
};

struct FishAnimations {
    FrameRun swim;
    FrameRun struggle;
    FrameRun caught;
    FrameRun fade;
};

struct FishKind {
    FISH_TYPE type;
    std::string_view frameKey;
    int frames;

    // What a catch pays.
    int score;
    int exp;
    int energy;

    float fishProp;        // how easily a net takes it
    float struggleProp;    // the chance that it struggles when a net misses
    float struggleReward;  // times its struggles so far, multiplies fishProp
    float offsetRatio;     // how far it keeps from the middle of a ring

    int zOrder;
    bool hasShadow = true;
    Rect activeRect;  // it is in play while inside
    FishAnimations animations;
    CollisionShape shape;
    std::span<const Route> routes;  // a school draws one; a route listed twice comes twice as often
};

const FishKind& fishKind(FISH_TYPE type);

}  // namespace dorvane
