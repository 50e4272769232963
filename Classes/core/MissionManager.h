// The daily mission: one small goal at a time, offered anew at 06:00 local time. These are its table and its
// rules; where the player stands is kept in GameStates.
#pragma once

#include <string>
#include <string_view>

#include "Classes/core/DateTime.h"

namespace dorvane {

// Saved as numbers.
enum MISSION_CODES : int {
    MISSION_NONE = 0,
    MISSION_RELEASE_MERMAID = 1,
    MISSION_CATCH_WHALE = 2,
    MISSION_CATCH_TURTLES = 3,
    MISSION_CATCH_CLOWNFISH = 4,
    MISSION_CATCH_FISH = 5,
    MISSION_OPEN_NETS = 6,
    MISSION_SPEND_COINS = 7,
    MISSION_EARN_COINS = 8,
    MISSION_USE_GUN_1 = 9,
    MISSION_USE_GUN_2 = 10,
    MISSION_USE_GUN_3 = 11,
    MISSION_USE_GUN_4 = 12,
    MISSION_USE_GUN_5 = 13,
    MISSION_USE_GUN_6 = 14,
    MISSION_USE_GUN_7 = 15,
};

enum MISSION_STATES : int {
    MISSION_STATE_NONE = 0,
    MISSION_STATE_OFFERED = 1,
    MISSION_STATE_ACCEPTED = 2,
    MISSION_STATE_REACHED = 3,
    MISSION_STATE_SUBMITTED = 4,
};

struct MissionInfo {
    MISSION_CODES code = MISSION_NONE;
    std::string imageKey;  // a resource key
    std::string text;
    int target = 0;
    int reward = 0;  // coins
};

class MissionManager {
public:
    MissionManager() = delete;

    // A mission text by its key; empty when there is none.
    static std::string getResInfo(std::string_view key);
    // A code that names no mission is described as the mermaid's.
    static MissionInfo getMissionInfo(MISSION_CODES code);

    static void startMission(MISSION_CODES code);
    // The same mission is offered again.
    static void giveupMission();
    // Counts only towards the mission that the player has accepted.
    static void updateMission(MISSION_CODES code, int count);
    // Hands in a reached mission. Paying its reward is the caller's affair.
    static void submitMission();

    // Offers a new mission, unless a reached one waits to be handed in, and saves.
    static void resetDailyMission();
    // Resets once that time has passed, or at once when it lies further ahead than a day: only a wrong clock
    // puts it there.
    static void checkIsMissionReset(TimeStamp resetTime);
    static TimeStamp getNextDayResetTime();
};

}  // namespace dorvane
