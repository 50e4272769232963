// A fish: a small state machine that rides a swim path and owns a sprite and a shadow on somebody's layer.
// Whoever holds it calls update() once a frame; all its timing is counted in those updates. A speed is a
// rate of path time, not a distance. The pictures face left, so heading a is shown as rotation 180 - a.
//
// Everything here is common to all kinds and driven by a FishKind row; see FishKinds.h for the kinds.
#pragma once

#include <cstdint>
#include <vector>

#include "Classes/playfield/DVNMoves.h"
#include "Classes/playfield/FishKind.h"
#include "Classes/playfield/FrameAnimation.h"
#include "Classes/playfield/FrameSet.h"
#include "Classes/playfield/Placed.h"
#include "engine/scene/Sprite.h"

namespace dorvane {

enum FISH_STATES : int {
    FISH_STATE_ENTER = 0,           // not yet inside its kind's active rectangle
    FISH_STATE_SWIM = 1,            // a net can take it
    FISH_STATE_STRUGGLE = 2,        // a net missed it; a turtle hides, a shell stands open
    FISH_STATE_MERMAID_CAUGHT = 3,  // a mermaid's caught animation
    FISH_STATE_MERMAID_WAIT = 4,    // she waits to be sold or released
    FISH_STATE_CAUGHT = 5,
    FISH_STATE_FADE = 6,
    FISH_STATE_DEAD = 7,  // for its owner to pay out and remove
};

class DVNFishObj : public Object {
public:
    // Why the fish fades. Only a caught fish pays.
    enum class EndReason { None, Caught, LeftTheSea };

    ~DVNFishObj() override;

    void update(float dt);

    // Entering the current state again only restarts its animation.
    virtual void ChangeState(FISH_STATES state);
    FISH_STATES state() const { return state_; }
    EndReason endReason() const { return endReason_; }
    // Caught, and its coins not yet paid.
    virtual bool awaitsPayment() const;
    // For a fish that is settled while the player's answer for it is still to come, or still to stand:
    // counts now what that answer will count. Only a mermaid is held for one.
    virtual void countAnswer() {}
    void CaughtFish() { ChangeState(FISH_STATE_FADE); }

    // One of the kind's paths, drawn at random.
    Ref<DVNMoves> createFishMoves() const;
    // The fish keeps `offset` from the path's point, and waits at its start until `delay` of path time is up.
    void swimAlong(Ref<DVNMoves> path, float speed, Point offset = {}, float delay = 0);
    DVNMoves* path() const { return path_.get(); }
    Point offset() const { return offset_; }
    float delay() const { return delay_; }

    float speed() const { return speed_; }
    float targetSpeed() const { return targetSpeed_; }
    void setTargetSpeed(float speed) { targetSpeed_ = speed; }
    // The most that the speed changes in one update; with 0 or less it changes at once.
    void setSpeedStep(float step) { speedStep_ = step; }

    // The sea is being cleared: the fish hurries off and struggles no more.
    virtual void ClearUp(float speed);
    bool getIsClearUp() const { return isClearUp_; }

    // About the share of the fish that the circle covers; 0 for a miss.
    float MyCollision(Point centre, float radius) const;
    // The catch roll for a net of this cannon level that covers `hit` of the fish.
    bool CanBeCought(float hit, int level) const;
    float catchChance(float hit, int level) const;
    // The struggle roll after a miss. Every struggle makes the fish easier to catch.
    void IsStruggle();
    int struggleCount() const { return struggleCount_; }
    // The player has let it go, and nothing catches it again.
    bool isReleased() const { return released_; }

    void setFishAnimation(std::uint16_t first, std::uint16_t last, std::uint16_t start,
                          std::uint16_t interval, std::uint16_t loops) {
        play({first, last, start, interval, loops});
    }
    void play(FrameRun run) { animation_.play(run); }
    const FrameAnimation& animation() const { return animation_; }

    Sprite& sprite() const { return *sprite_; }
    // Null for a kind that casts none.
    Sprite* shadow() const { return shadow_.get(); }
    bool getIsDrawShadow() const { return isDrawShadow_; }
    void setIsDrawShadow(bool draw);

    int getGroupNo() const { return groupNo_; }
    void setGroupNo(int number) { groupNo_ = number; }

    const FishKind& kind() const { return kind_; }
    int getFishType() const { return kind_.type; }
    float getFishProp() const { return kind_.fishProp; }
    float getStruggleReward() const { return kind_.struggleReward; }
    float getStruggleProp() const { return kind_.struggleProp; }
    int getScore() const { return kind_.score; }
    int getExp() const { return kind_.exp; }
    int getEnergy() const { return kind_.energy; }
    float getOffsetRatio() const { return kind_.offsetRatio; }
    // A factor of the catch chance; 0 while the fish is out of a net's reach.
    virtual float getFrameRatio(std::uint16_t /*frame*/) const { return 1; }

protected:
    // The kind's atlas must be loaded. The fish stays out of sight until its first update puts it on its
    // path. A z-order other than 0 replaces the kind's, for the fish but not for its shadow.
    DVNFishObj(Node& layer, const FishKind& kind, int zOrder = 0);

    // The state's share of an update. Answering false ends the update there.
    virtual bool stepState();
    // What a catch of this kind counts towards.
    virtual void reportCatch() {}
    // Everything that a catch counts towards, which entering FISH_STATE_CAUGHT reports.
    void countCatch();
    // Whether the picture is turned upside down, which mirrors the collision circles too.
    virtual bool isFlipped() const { return false; }

    void stopAndSaveSpeed();
    float savedSpeed() const { return savedSpeed_; }
    void markReleased() { released_ = true; }

private:
    // Path times are never negative.
    static constexpr float kNotAsked = -1;

    void recordState(FISH_STATES state);
    void draw();
    void castShadow();
    void approachTargetSpeed();
    void followPath();
    void leavePath();

    const FishKind& kind_;
    FrameSet spriteFrames_;
    Placed<Sprite> shadow_;
    Placed<Sprite> sprite_;
    FrameAnimation animation_;

    FISH_STATES state_ = FISH_STATE_ENTER;
    EndReason endReason_ = EndReason::None;

    Ref<DVNMoves> path_;
    Point offset_;
    Point lastPosition_;
    float pathTime_ = 0;
    float delay_ = 0;
    float askedPathTime_ = kNotAsked;  // of the point that the sprite shows

    float speed_ = 0;
    float speedStep_ = 0;
    float targetSpeed_ = 0;
    float savedSpeed_ = 0;

    int groupNo_ = 0;
    int struggleCount_ = 0;
    bool isClearUp_ = false;
    bool released_ = false;
    bool isDrawShadow_ = true;
};

// In the order in which the fish were made.
using FishList = std::vector<Ref<DVNFishObj>>;

}  // namespace dorvane
