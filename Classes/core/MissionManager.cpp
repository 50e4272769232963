/*
 * Holds the table of missions and moves the player's mission through its states, which live in
 * GameStates. A mission is offered by a reset, accepted by startMission, reached when
 * updateMission has counted up to the target, and submitted by submitMission. Giving up leads back
 * from accepted to offered. checkIsMissionReset decides whether a new offer is due.
 */
#include "Classes/core/MissionManager.h"

#include <algorithm>
#include <array>

#include "Classes/core/DateTime.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/MyMath.h"
#include "engine/base/Dictionary.h"

namespace dorvane {
namespace {

struct MissionRow {
    MISSION_CODES code;
    const char* textKey;
    const char* imageKey;
    int target;
};

// The rows must stay in code order without gaps, because resetDailyMission draws a number between
// the first and the last row's code. The first row also serves as the fallback in getMissionInfo.
constexpr std::array kMissions{
    MissionRow{MISSION_RELEASE_MERMAID, "mermaid", "task_mermaid", 1},
    MissionRow{MISSION_CATCH_WHALE, "whale", "task_jingyu", 1},
    MissionRow{MISSION_CATCH_TURTLES, "turtles", "task_haigui", 5},
    MissionRow{MISSION_CATCH_CLOWNFISH, "clownfish", "task_xiaochouyu", 10},
    MissionRow{MISSION_CATCH_FISH, "50fishes", "task_yu", 50},
    MissionRow{MISSION_OPEN_NETS, "50nets", "task_wang", 50},
    MissionRow{MISSION_SPEND_COINS, "consum200coins", "task_jinbi", 200},
    MissionRow{MISSION_EARN_COINS, "get200coins", "task_jinbi", 200},
    MissionRow{MISSION_USE_GUN_1, "use1gun", "task_pao_1", 30},
    MissionRow{MISSION_USE_GUN_2, "use2gun", "task_pao_2", 30},
    MissionRow{MISSION_USE_GUN_3, "use3gun", "task_pao_3", 30},
    MissionRow{MISSION_USE_GUN_4, "use4gun", "task_pao_4", 30},
    MissionRow{MISSION_USE_GUN_5, "use5gun", "task_pao_5", 30},
    MissionRow{MISSION_USE_GUN_6, "use6gun", "task_pao_6", 30},
    MissionRow{MISSION_USE_GUN_7, "use7gun", "task_pao_7", 30},
};

constexpr int kReward = 100;
constexpr int kResetHour = 6;
// From one reset to the next, on the day the clocks go back.
constexpr int kLongestDay = DateTime::kSecondsPerDay + DateTime::kSecondsPerHour;

GameStates& states() {
    return GameApp::shared().states();
}

// Progress restarts at 0 with each change made here. The accept, submit and reset times are left
// alone, and submitMission relies on that.
void setMission(MISSION_STATES state, MISSION_CODES code, int target) {
    states().setMissionState(state);
    states().setCurMission(code);
    states().setMissionCurNum(0);
    states().setMissionTagNum(target);
}

// Whether the mission was accepted on an earlier day's offer, so that today's is still to be had.
bool isLeftOver(const std::tm& accepted, const std::tm& now) {
    // One larger field is enough, because the day starts over with a new month and the month with
    // a new year. Accepted on 31 January and handed in on 1 February, the day is smaller but the
    // month is larger, so the answer is true.
    if (now.tm_mday > accepted.tm_mday || now.tm_mon > accepted.tm_mon || now.tm_year > accepted.tm_year) {
        return true;
    }
    const bool sameDay = now.tm_year == accepted.tm_year && now.tm_yday == accepted.tm_yday;
    return sameDay && accepted.tm_hour < kResetHour && now.tm_hour > kResetHour;
}

}  // namespace

std::string MissionManager::getResInfo(std::string_view key) {
    // Never destroyed: the game may still run on another thread while the process exits.
    static const auto* const dicMissionsInfos = new Dictionary(Dictionary::load("MissionsInfos.plist"));
    const std::string* text = dicMissionsInfos->text(key);
    return text != nullptr ? *text : "";
}

MissionInfo MissionManager::getMissionInfo(MISSION_CODES code) {
    const auto* row = std::ranges::find(kMissions, code, &MissionRow::code);
    if (row != kMissions.end()) return {code, row->imageKey, getResInfo(row->textKey), row->target, kReward};

    // Unknown codes, MISSION_NONE among them, end here. The text is fixed, so this description
    // does not depend on the property list.
    const MissionRow& mermaid = kMissions.front();
    return {mermaid.code, mermaid.imageKey, "Release a mermaid.", mermaid.target, kReward};
}

void MissionManager::startMission(MISSION_CODES code) {
    // The target is copied into the saved state, and updateMission compares against that copy, not
    // the table. A changed target in the table therefore reaches a player only with the next
    // start.
    setMission(MISSION_STATE_ACCEPTED, code, getMissionInfo(code).target);
    states().setMissionAcceptTime(DateTime().time);
}

void MissionManager::giveupMission() {
    if (states().getMissionState() != MISSION_STATE_ACCEPTED) return;
    // The code and the target stay, so the same mission can be accepted again; startMission then
    // writes both anew.
    states().setMissionState(MISSION_STATE_OFFERED);
    states().setMissionCurNum(0);
}

void MissionManager::updateMission(MISSION_CODES code, int count) {
    if (code != states().getCurMission() || states().getMissionState() != MISSION_STATE_ACCEPTED) return;
    const int target = states().getMissionTagNum();
    // Capping at the target makes the equality test below enough: at 48 of 50, a count of 5 gives
    // 50 and not 53. The sum saturates first, so a huge count cannot wrap around to a negative
    // one.
    const int progress = std::min(saturatingAdd(states().getMissionCurNum(), count), target);
    if (progress == target) states().setMissionState(MISSION_STATE_REACHED);
    states().setMissionCurNum(progress);
}

void MissionManager::submitMission() {
    if (states().getMissionState() != MISSION_STATE_REACHED) return;
    // This clears the code and the target but not the accept time, which is still needed below to
    // tell which day's offer was handed in.
    setMission(MISSION_STATE_SUBMITTED, MISSION_NONE, 0);
    const DateTime now;
    states().setMissionSubmitTime(now.time);
    if (isLeftOver(DateTime(states().getMissionAcceptTime()).local, now.local)) {
        states().setMissionState(MISSION_STATE_OFFERED);
        // A reset time of now is due as soon as the clock has moved past it, so
        // checkIsMissionReset, given this time, draws the next mission without waiting for the
        // morning.
        states().setMissionResetTime(now.time);
    }
}

void MissionManager::resetDailyMission() {
    // A reached mission survives the reset with its code and count; only the reset time moves on.
    if (states().getMissionState() != MISSION_STATE_REACHED) {
        const int code = Config::getRandomNumber(kMissions.front().code, kMissions.back().code + 1);
        // The target stays 0 while the mission is merely offered, since startMission looks it up.
        setMission(MISSION_STATE_OFFERED, static_cast<MISSION_CODES>(code), 0);
    }
    states().setMissionResetTime(getNextDayResetTime());
    states().FlushGameData();
}

// A reset further ahead than the next one can be was set by a clock that ran ahead; it reads as now, and so
// is due, or the mission would wait for that clock's day.
void MissionManager::checkIsMissionReset(TimeStamp resetTime) {
    const TimeStamp now = DateTime().time;
    if (resetTime < now || resetTime > now + kLongestDay) resetDailyMission();
}

TimeStamp MissionManager::getNextDayResetTime() {
    std::tm reset = DateTime().local;
    // At 05:59 the next reset is today's 06:00; at 06:00 sharp it is already tomorrow's. The day
    // may run past the end of the month, as in 32 January, and the conversion below has to carry
    // it over.
    if (reset.tm_hour >= kResetHour) ++reset.tm_mday;
    reset.tm_hour = kResetHour;
    reset.tm_min = 0;
    reset.tm_sec = 0;
    reset.tm_isdst = -1;  // the clocks may change overnight
    return DateTime(reset).time;
}

}  // namespace dorvane
