// One spin of the prize wheel: it speeds up over one turn, runs at full speed for as long as the drawn prize
// needs, and slows down over two more turns. Degrees, clockwise, and whole steps; never measured time, so a
// slow device makes the spin longer but cannot change where it ends.
#pragma once

namespace dorvane {

class WheelSpin {
public:
    // `prizeAngle` is how far the wheel must turn from `baseRotation` to bring the prize to the top.
    WheelSpin(float baseRotation, float prizeAngle);

    void step();
    float rotation() const { return rotation_; }
    bool hasStopped() const { return spinState_ == State::Stopped; }

private:
    enum class State { Stopped, SpeedingUp, FullSpeed, SlowingDown };

    void speedUp();
    void runAtFullSpeed();
    void slowDown();
    void enter(State state);

    State spinState_ = State::SpeedingUp;
    float baseRotation_;
    float targetAngle_;
    float rotation_;
    float travelled_ = 0;  // in the current state
    float speed_ = 0;
    float deceleration_;
};

}  // namespace dorvane
