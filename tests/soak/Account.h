// The player's coins, kept apart from the code that pays them: what the save began with, less what the cannon
// has counted as spent on its shots, plus everything won, each worked out from what can be seen of the game
// and from tables of its own.
// Whenever the game leaves (for the home screen, for the background or for good) the save must hold exactly
// that, for a reward is the player's from the moment it is won: a caught fish while it still fades, a
// mermaid while she waits for her answer, a notice while it waits in the queue. It also checks that an
// offline bonus pays the whole time away, once, and none of the time in the game, and that a save made for a
// dialog already holds what the dialog announces.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "Classes/core/MissionManager.h"
#include "Classes/playfield/DVNFishObj.h"
#include "Classes/popups/TurntableItem.h"

namespace dorvane::soak {

class WatchedGame;

class Account {
public:
    explicit Account(WatchedGame& game) : game_(game) {}

    // Once the game has loaded its save.
    void open();
    // After every step and every input: books what has changed since the last look.
    void look();
    // Right after the host has reported a purchase; a negative amount is one that failed.
    void purchase(int coins);
    // Right before the game goes to the background, and right after it is back.
    void departure();
    void arrival();
    // Throws a Failure unless the save holds what the player owns.
    void check(const char* moment);

    std::int64_t expected() const;
    std::int64_t won() const { return won_; }

private:
    void lookAtFish();
    void bookShellsTakenByTheSea(const std::vector<Ref<DVNFishObj>>& fishes, int paid);
    void lookAtNotices();
    void lookAtMission();
    void lookAtWheel();
    void lookAtBonuses();
    void lookAtUnlock();

    WatchedGame& game_;
    bool isOpen_ = false;
    int start_ = 0;
    float spentAtStart_ = 0;
    std::int64_t spent_ = 0;
    std::int64_t won_ = 0;
    std::int64_t owedForNotices_ = 0;

    // The fish that are caught now. Each was booked when it was first seen so.
    std::set<const DVNFishObj*> caught_;
    // Those in the sea at the last look, kept until this one, so that no new fish can take the place of one
    // that has gone; the fish caught in all then; and the sea in play.
    std::vector<Ref<DVNFishObj>> lastFishes_;
    int lastFishCount_ = 0;
    std::optional<int> lastSea_;
    std::set<std::pair<const void*, int>> notices_;  // where each waits, and its achievement
    float missionsHandedIn_ = 0;
    MISSION_CODES lastMission_ = MISSION_NONE;
    std::time_t lastWheelDay_ = 0;
    std::optional<std::pair<TURNTABLE_ITEM_TYPE, float>> prize_;
    int bonusTime_ = 0;
    int lastMoney_ = 0;
    bool wasOffline_ = false;
    std::time_t departedAt_ = 0;
    std::time_t secondsAway_ = 0;  // in the background, since a screen last counted that
    bool wasInPlay_ = false;
    bool sawUnlock_ = false;
};

}  // namespace dorvane::soak
