/*
 * Places a shot's sprite, aims it, and answers how far it reaches; the sprite waits at scale 0
 * until ShootBullet turns and shows it.
 */
#include "Classes/playfield/DVNBulletObj.h"

#include <utility>

#include "Classes/core/MyMath.h"
#include "Classes/playfield/Heading.h"

namespace dorvane {
namespace {

// The rim of a net, like the smoke of a blast, catches nothing.
constexpr float kCatchingShare = 0.75F;

}  // namespace

DVNBulletObj::DVNBulletObj(int level, Point start, float speed, Ref<SpriteFrame> frame, Node& layer,
                           int zOrder)
    : level_(level), start_(start), speed_(speed) {
    sprite_.place(make<Sprite>(std::move(frame)), layer, zOrder);
    sprite_->setPosition(start);
    sprite_->setScale(0);
}

void DVNBulletObj::ShootBullet(Point direction) {
    angle_ = MyMath::getOriginAngle(direction);
    // One frame's step, which advance() adds unchanged; the length comes from speed_, not from the
    // direction given.
    velocity_ = MyMath::getVectorBySpeedAndAngle(speed_, angle_);
    sprite_->setScale(1);
    sprite_->setRotation(rotationForHeading(angle_));
}

bool DVNBulletObj::MyCollision(Point point, float radius) const {
    return MyMath::getVectorLength(point - sprite_->position()) <= radius;
}

float DVNBulletObj::pictureReach() const {
    // A picture 80 wide gives 80 * 0.75 / 2 = 30.
    return sprite_->contentSize().width * kCatchingShare / 2;
}

}  // namespace dorvane
