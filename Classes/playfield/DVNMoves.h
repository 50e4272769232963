// Swim paths. A path answers a point, in design units, for a path time t; a fish moves by asking once per
// update. One path serves a whole school, so that its fish swim the same curve side by side.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Classes/core/Prelude.h"

namespace dorvane {

class DVNMoves : public Object {
public:
    explicit DVNMoves(float duration = 0) : duration_(duration) {}

    virtual Point getCurMovePos(float /*t*/) { return {}; }
    // The path time at which a fish gives up. A curve ends at 1; the rest carries the fish off the screen.
    virtual float getLifeTimeMax() const { return 1.2F; }

    // How many fish swim the path. The fish keep the count themselves.
    int getObjRefs() const { return objRefs_; }
    void setObjRefs(int count) { objRefs_ = count; }

protected:
    float duration() const { return duration_; }

private:
    float duration_;
    int objRefs_ = 0;
};

// From the first point at t = 0 to the last at t = 1, pulled towards the points between.
class DVNBezierMoves final : public DVNMoves {
public:
    // Fewer than two points make no curve, and the path stays at the origin.
    explicit DVNBezierMoves(std::span<const Point> points);

    Point getCurMovePos(float t) override;

private:
    std::vector<Point> points_;
};

// One counter-clockwise turn from straight below the centre; t is the angle in radians.
class DVNCircleMoves final : public DVNMoves {
public:
    // The start point only sets the radius.
    DVNCircleMoves(Point centre, Point start);

    Point getCurMovePos(float t) override;
    float getLifeTimeMax() const override;

private:
    Point centre_;
    float radius_;
};

// Straight in from the start point, some turns about the centre, and straight out the other side. The
// straight stretches advance with every call, whatever t, so each fish needs a path of its own.
class DVNElipseMoves final : public DVNMoves {
public:
    DVNElipseMoves(Point centre, Point start, std::int16_t loops);

    Point getCurMovePos(float t) override;
    float getLifeTimeMax() const override;

private:
    enum class Phase { Approach, Turns, Exit };

    bool hasArrived() const;
    Point pointOnEllipse(float t) const;

    Point centre_;
    Point current_;
    Point direction_;  // of the straight stretches: a unit step along one axis
    Point radii_;
    Phase phase_ = Phase::Approach;
    float turnsStart_ = 0;  // path time
    float startAngle_ = 0;  // radians
    bool mirrored_ = false;
    std::int16_t loops_;
};

// From one point at t = 0 to the other at t = duration, which must not be 0.
class DVNLineMoves final : public DVNMoves {
public:
    DVNLineMoves(float duration, Point from, Point to) : DVNMoves(duration), from_(from), span_(to - from) {}

    Point getCurMovePos(float t) override;

private:
    Point from_;
    Point span_;
};

}  // namespace dorvane
