// The shot that a full energy bar buys. It charges on the cannon, flies to the touched point and explodes
// there, and the blast takes every fish it touches. The flight is counted in frames; the charge and the
// explosion are timed actions of its sprite, which must therefore be paused with the game.
#pragma once

#include "Classes/playfield/DVNBulletObj.h"

namespace dorvane {

class DVNMissile final : public DVNBulletObj {
public:
    DVNMissile(Point point, Node& layer);

    void update(float dt) override;
    // Takes the point at which to explode, not a direction.
    void ShootBullet(Point target) override;
    void ChangeState(BULLET_STATE state) override;
    float getCollisionRadius() const override { return 0; }
    float getNetRadius() const override { return pictureReach() * explodeScale_; }

    // What the fish in the blast are worth so far.
    int getScoreNum() const { return scoreNum_; }
    void setScoreNum(int score) { scoreNum_ = score; }
    // Reports that worth to its achievement, as the cannon does once the blast is over.
    void reportScore() const;

private:
    void LaunchMissile();
    void explode();
    void MissileExplodeFinshed();

    Point target_;
    int flightSteps_ = 0;
    int stepCounter_ = 0;
    float chargeTime_ = 0;  // seconds of pulses begun
    float explodeScale_;
    int scoreNum_ = 0;
};

}  // namespace dorvane
