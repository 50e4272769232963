// The "+25" that drifts up beside a payout's coins, cut from a strip of the digits and a plus sign. It ends
// just left of its position. Timing is in updates.
#pragma once

#include <string>

#include "Classes/playfield/Placed.h"

namespace dorvane {

enum SCORE_STATES : int {
    SCORE_STATE_NEW = 0,
    SCORE_STATE_RISE = 1,
    SCORE_STATE_DONE = 2,  // for its owner to remove
};

class DVNScoreObj final : public Object {
public:
    // The frame name of the strip.
    static inline std::string texName;

    DVNScoreObj(Point point, Node& parent);

    void setNumber(int number);

    void update(float dt);
    void ChangeState(SCORE_STATES state);
    SCORE_STATES state() const { return state_; }
    bool isDone() const { return state_ == SCORE_STATE_DONE; }

    // Its children are the characters.
    Node& container() const { return *container_; }

private:
    Placed<Node> container_;
    SCORE_STATES state_ = SCORE_STATE_NEW;
    int frameCounter_ = 0;
};

}  // namespace dorvane
