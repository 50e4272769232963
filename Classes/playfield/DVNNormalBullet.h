// The cannon's ordinary shot. It flies straight until the fish-school manager opens it on a fish; then it is
// a net that swells, pulses and fades. One that leaves the play area fades without opening.
#pragma once

#include "Classes/playfield/DVNBulletObj.h"

namespace dorvane {

class DVNPlayerGun;

class DVNNormalBullet final : public DVNBulletObj {
public:
    // A level outside 1 to 10 looks like level 1.
    DVNNormalBullet(int level, Point point, Node& layer);

    // The cannon plays the trail and the net's burst; without one there are none.
    void setGun(DVNPlayerGun* gun) { gun_ = gun; }

    void update(float dt) override;
    void ShootBullet(Point direction) override;
    void ChangeState(BULLET_STATE state) override;
    float getCollisionRadius() const override;
    float getNetRadius() const override { return pictureReach(); }

private:
    void openNet();
    void stepFlight();
    void stepOpening();
    void stepPulse();

    Ref<SpriteFrame> netFrame_;
    DVNPlayerGun* gun_ = nullptr;
    float pulseTarget_ = 1;
    int frameCounter_ = 0;
};

}  // namespace dorvane
