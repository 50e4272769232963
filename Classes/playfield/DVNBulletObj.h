// What the net bullet and the missile share: a sprite on the play layer, a straight flight of one velocity
// step a frame, and a state machine that the cannon steps. Angles are degrees counter-clockwise from +x.
#pragma once

#include <vector>

#include "Classes/playfield/Placed.h"
#include "engine/scene/Sprite.h"

namespace dorvane {

enum BULLET_STATE : int {
    BULLET_STATE_READY = 0,  // not yet shot; a missile charges
    BULLET_STATE_FLY = 1,
    BULLET_STATE_OPEN = 2,  // a net opens; a missile explodes
    BULLET_STATE_HOLD = 3,  // an open net pulses
    BULLET_STATE_FADE = 4,
    BULLET_STATE_DEAD = 5,  // for the cannon to remove
};

class DVNBulletObj : public Object {
public:
    virtual void update(float /*dt*/) {}

    // Only the direction of the vector matters.
    virtual void ShootBullet(Point direction);
    virtual void ChangeState(BULLET_STATE state) { state_ = state; }
    BULLET_STATE state() const { return state_; }
    bool isDone() const { return state_ == BULLET_STATE_DEAD; }

    // Whether the shot is within `radius` of the point.
    bool MyCollision(Point point, float radius) const;
    // The centre of both circles below.
    Point getCollisionRC() const { return sprite_->position(); }
    // What touches a fish in flight.
    virtual float getCollisionRadius() const { return 1; }
    // What the open net or the blast covers.
    virtual float getNetRadius() const { return 1; }

    // The cannon level of a net; 0 for the missile.
    int level() const { return level_; }
    float angle() const { return angle_; }
    Sprite& sprite() const { return *sprite_; }

protected:
    // The sprite waits at the start point, scaled to nothing.
    DVNBulletObj(int level, Point start, float speed, Ref<SpriteFrame> frame, Node& layer, int zOrder);

    void advance() { sprite_->setPosition(sprite_->position() + velocity_); }
    // The radius of the part of the current picture that catches fish, at scale 1.
    float pictureReach() const;
    Point startPoint() const { return start_; }
    float speed() const { return speed_; }

private:
    Placed<Sprite> sprite_;
    BULLET_STATE state_ = BULLET_STATE_READY;
    int level_;
    Point start_;
    float speed_;
    float angle_ = 0;
    Point velocity_;
};

// The net bullets in the sea. The play scene owns the list; the cannon and the fish-school manager share it.
using BulletList = std::vector<Ref<DVNBulletObj>>;

}  // namespace dorvane
