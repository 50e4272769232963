#include "Classes/popups/WheelSpin.h"

namespace dorvane {
namespace {

constexpr float kAccelDistance = 360;
constexpr float kFullSpeedDistance = 720;  // with the prize's own angle on top
constexpr float kDecelDistance = 720;
constexpr float kMaxSpeed = 10;
constexpr float kAcceleration = 10.0F / 72;
constexpr float kDeceleration = -5.0F / 72;

}  // namespace

WheelSpin::WheelSpin(float baseRotation, float prizeAngle)
    : baseRotation_(baseRotation),
      targetAngle_(prizeAngle + kFullSpeedDistance),
      rotation_(baseRotation),
      deceleration_(kDeceleration) {}

void WheelSpin::step() {
    switch (spinState_) {
        case State::SpeedingUp:
            speedUp();
            break;
        case State::FullSpeed:
            runAtFullSpeed();
            break;
        case State::SlowingDown:
            slowDown();
            break;
        case State::Stopped:
            break;
    }
}

void WheelSpin::speedUp() {
    speed_ += kAcceleration;
    if (travelled_ >= kAccelDistance) {
        enter(State::FullSpeed);
        speed_ = kMaxSpeed;
    } else {
        travelled_ += speed_;
    }
    rotation_ += speed_;
}

void WheelSpin::runAtFullSpeed() {
    if (travelled_ >= targetAngle_) {
        // Put exactly on the prize while it is too fast to see; the slowing down is two whole turns.
        enter(State::SlowingDown);
        rotation_ = baseRotation_ + targetAngle_;
        return;
    }
    travelled_ += speed_;
    rotation_ += speed_;
}

void WheelSpin::slowDown() {
    if (speed_ + deceleration_ < 0) {
        // The wheel would stop short of the prize, so it creeps on and gains a little each step.
        speed_ /= 2;
        deceleration_ = speed_;
    } else {
        speed_ += deceleration_;
    }
    travelled_ += speed_;
    if (travelled_ >= kDecelDistance) {
        enter(State::Stopped);
        rotation_ = baseRotation_ + targetAngle_;
    } else {
        rotation_ += speed_;
    }
}

void WheelSpin::enter(State state) {
    spinState_ = state;
    travelled_ = 0;
}

}  // namespace dorvane
