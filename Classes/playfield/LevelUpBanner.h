// The celebration of a new level: a banner grows, holds and fades, and then free nets rain on the sea. This
// class keeps the time, in updates; the fish-school manager drops the nets and plays the stars.
#pragma once

#include "Classes/playfield/Placed.h"
#include "engine/scene/Sprite.h"

namespace dorvane {

class LevelUpBanner {
public:
    enum class State { Idle, Growing, Holding, Fading, Raining, Finished };

    // Starts from the beginning, even in the middle of an earlier celebration.
    void start(Node& layer, Point position);
    void step();

    State state() const { return state_; }
    // Whether a net falls in the coming step.
    bool isNetDue() const;
    // Whether the step just taken ends in a burst of stars.
    bool areStarsDue() const;
    // Null until the first level-up.
    Sprite* sprite() const { return sprite_.get(); }

private:
    void enter(State state);
    void grow();
    void fade();

    Placed<Sprite> sprite_;
    State state_ = State::Idle;
    int counter_ = 0;  // frames held, or frames of rain
};

}  // namespace dorvane
