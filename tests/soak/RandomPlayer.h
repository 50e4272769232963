// Does to the game whatever a player and a phone can do, in any order and at any moment, with three fingers
// that may stay down across everything else. The one thing that it never presses is the exit button. It
// draws from a generator of its own, so it does not disturb the game's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "tests/soak/WatchedGame.h"

namespace dorvane::soak {

class RandomPlayer {
public:
    RandomPlayer(WatchedGame& game, std::uint32_t seed) : game_(game), random_(seed) {}

    // One move, and a wait that may be no time at all.
    void play();
    void liftFingers();
    // While set, it keeps off the pause dialog's way to the home screen as well.
    void setStaysInPlay(bool stays) { staysInPlay_ = stays; }
    // While set, it buys coins whenever it runs short, and so gets to the big cannons and the big fish.
    void setSpendsFreely(bool spends) { spendsFreely_ = spends; }

    // From 0 up to, but without, the limit.
    int below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }

private:
    static constexpr int kFingers = 3;

    struct Move {
        void (RandomPlayer::*make)();
        int oddsInOpenPlay;
        int oddsElsewhere;
    };
    static const Move kMoves[];

    void tapBlindly();
    void tapFish();
    void tapButton();
    void holdButton();
    void moveFinger();
    void drag();
    void pressBack();
    void visitBackground();
    void purchase();
    void jumpClock();
    void idle();

    bool oneIn(int times) { return below(times) == 0; }
    Point anyPoint();
    Point anyButton();
    bool isForbidden(Point point) const;
    void press(int finger, Point point);
    void slide(int finger, Point point);
    void lift(int finger, TouchPhase phase = TouchPhase::Ended);
    void tap(Point point);

    WatchedGame& game_;
    std::mt19937 random_;
    std::array<std::optional<Point>, kFingers> fingers_;  // where those that are down are
    bool staysInPlay_ = false;
    bool spendsFreely_ = false;
};

}  // namespace dorvane::soak
