// One coin of a payout. It pops up where the fish was, spins there for half a second and flies to the money
// counter. It is only for show: the player has the money before the coin appears. Timing is in updates.
#pragma once

#include <cstdint>

#include "Classes/playfield/FrameAnimation.h"
#include "Classes/playfield/FrameSet.h"
#include "Classes/playfield/Placed.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace dorvane {

class PlayFieldHost;

enum COIN_TYPES : int { COIN_SILVER = 0, COIN_GOLD = 1 };

enum COIN_STATES : int {
    COIN_STATE_NEW = 0,
    COIN_STATE_RISE = 1,
    COIN_STATE_WAIT = 2,
    COIN_STATE_FLY = 3,
    COIN_STATE_DONE = 4,  // for its owner to remove
};

class DVNCoinObj final : public Object {
public:
    // Where every coin flies to, and how far it moves in a frame.
    static inline Point TakePos;
    static inline float globalCoinMoveSpeed = 10;

    DVNCoinObj(COIN_TYPES type, Point point, Node& layer);

    // Without this, or without a play scene, the coin leaves no trail.
    void setTrail(const ParticleSettings& trail, PlayFieldHost* playScene);

    void update(float dt);
    void ChangeState(COIN_STATES state);
    COIN_STATES state() const { return state_; }
    bool isDone() const { return state_ == COIN_STATE_DONE; }

    void setFishAnimation(std::uint16_t first, std::uint16_t last, std::uint16_t start,
                          std::uint16_t interval, std::uint16_t loops) {
        animation_.play({first, last, start, interval, loops});
    }

    COIN_TYPES type() const { return type_; }
    Sprite& sprite() const { return *sprite_; }

private:
    void stepState();
    void moveOnAfter(int frames, COIN_STATES next);
    void planFlight();
    void stepFlight();

    COIN_TYPES type_;
    COIN_STATES state_ = COIN_STATE_NEW;
    int frameCounter_ = 0;  // in the current state
    float speed_ = globalCoinMoveSpeed;

    int flySteps_ = 0;
    int stepCounter_ = 0;
    float flyAngle_ = 0;
    Point velocity_;

    FrameSet frames_;
    FrameAnimation animation_;
    Placed<Sprite> sprite_;
    Node& layer_;
    ParticleSettings trail_;
    PlayFieldHost* playScene_ = nullptr;
};

}  // namespace dorvane
