/*
 * Loads and saves the player's state through one list of keys, forEachSavedValue(), which is run
 * with a Loader to fill the members from the store or with a Saver to write them to it. Since both
 * directions share the list, a key cannot be loaded under one name and saved under another. The
 * overload that fits a member's type, or the wrapper around it, decides how it is stored.
 * FlushGameData() depends on its order: copy the values, pay what is owed, hand the paid values to
 * the store, put the copy back, and only then write the file and tell the listener.
 */
#include "Classes/core/GameStates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "Classes/core/GameDataMananger.h"
#include "Classes/core/MyMath.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

// Values that are stored otherwise than their type suggests.
struct FlagAsNumber {
    // A reference, so that the Loader can write through the wrapper into the member. The flag is
    // kept as 1 or 0, which the store's bool getter would not read as true.
    bool& flag;
};
// Differs from a bare TimeStamp only in saving, where it is written as a whole number; loading
// takes the same path for both.
struct TimeAsInteger {
    TimeStamp& time;
};
// Holds a copy and not a reference, so loading cannot reach the member.
struct WriteOnly {
    float value;
};

// A key that the save lacks gives the fallback from the list, or zero or false when the list names
// none.
class Loader {
public:
    explicit Loader(const GameDataMananger& store) : store_(store) {}

    void operator()(const std::string& key, int& value, int fallback = 0) const {
        value = store_.getIntegerForKey(key, fallback);
    }
    void operator()(const std::string& key, bool& value, bool fallback = false) const {
        value = store_.getBoolForKey(key, fallback);
    }
    void operator()(const std::string& key, float& value) const {
        // The limit is applied while the number is still a double, because converting one beyond
        // the range of the target type is undefined. A stored 1e300 becomes the largest float.
        value = static_cast<float>(numberWithin(key, std::numeric_limits<float>::max()));
    }
    void operator()(const std::string& key, TimeStamp& time) const {
        constexpr double kEndOfYear9999 = 253402300799;
        time = static_cast<TimeStamp>(numberWithin(key, kEndOfYear9999));
    }
    // An enum member cannot bind to int&, so it needs an overload of its own.
    template <class Code, class = std::enable_if_t<std::is_enum_v<Code>>>
    void operator()(const std::string& key, Code& code) const {
        code = static_cast<Code>(store_.getIntegerForKey(key, 0));
    }
    void operator()(const std::string& key, FlagAsNumber value) const {
        value.flag = store_.getIntegerForKey(key, 0) != 0;
    }
    void operator()(const std::string& key, TimeAsInteger value) const { (*this)(key, value.time); }
    void operator()(const std::string& /*key*/, WriteOnly /*value*/) const {}

private:
    double numberWithin(const std::string& key, double limit) const {
        const double number = store_.getDoubleForKey(key, 0);
        // NaN is tested first, since std::clamp would let it through and it has no integer value.
        // Infinities end at the limit with their sign.
        return std::isnan(number) ? 0 : std::clamp(number, -limit, limit);
    }

    const GameDataMananger& store_;
};

// Takes the same arguments as the Loader but ignores the fallbacks: a value is written even when
// it equals what a new player has.
class Saver {
public:
    explicit Saver(GameDataMananger& store) : store_(store) {}

    // Enum members arrive here too, by their conversion to int.
    void operator()(const std::string& key, int value, int /*fallback*/ = 0) const {
        store_.setIntegerForKey(key, value);
    }
    void operator()(const std::string& key, bool value, bool /*fallback*/ = false) const {
        store_.setBoolForKey(key, value);
    }
    void operator()(const std::string& key, float value) const { store_.setFloatForKey(key, value); }
    void operator()(const std::string& key, TimeStamp time) const {
        store_.setDoubleForKey(key, static_cast<double>(time));
    }
    void operator()(const std::string& key, FlagAsNumber value) const {
        store_.setIntegerForKey(key, value.flag ? 1 : 0);
    }
    // Spelled out here, because the store's integer would run over in 2038.
    void operator()(const std::string& key, TimeAsInteger value) const {
        store_.setStringForKey(key, std::to_string(value.time));
    }
    void operator()(const std::string& key, WriteOnly ratio) const { (*this)(key, ratio.value); }

private:
    GameDataMananger& store_;
};

bool isAchievement(int index) {
    return index >= 0 && index < kAchievementCount;
}

}  // namespace

// The save's keys in their order, each with its value and, unless that is zero, what a new player has.
template <class Transfer>
void GameStates::forEachSavedValue(Transfer transfer) {
    transfer("game_states_last_bonustime", TimeAsInteger{valueLastBonusTime_});
    transfer("game_states_launchcount", valueLaunchCount_);
    transfer("game_states_ismusic", valueIsMusic_, true);
    transfer("game_states_iseffect", valueIsEffect_, true);
    transfer("game_states_issound", valueIsSound_, true);
    transfer("game_states_isshake", valueIsShake_, true);
    // Loaded straight into the member and not through setMoney(), so loading does not touch the
    // record, which has a key of its own below.
    transfer("game_states_money", money_, initMoney_);
    transfer("game_states_exp", valueExp_);
    transfer("game_states_energy", valueEnergy_);
    transfer("game_states_level", valueLevel_, 1);
    transfer("game_states_curgunlevel", valueCurGunLevel_, 1);
    transfer("m_states_maxgunlevel", valueMaxGunLevel_, 7);
    transfer("m_states_unlockgun8", FlagAsNumber{valueIsUnlockGun8_});
    transfer("m_states_unlockgun9", FlagAsNumber{valueIsUnlockGun9_});
    transfer("m_states_unlockgun10", FlagAsNumber{valueIsUnlockGun10_});
    transfer("game_states_curguntype", valueCurGunType_);
    transfer("game_states_totaltime", valueTotalGameTime_);
    transfer("game_states_scenetime", valueSceneRunTime_);
    transfer("game_states_bonustime", valueBonusTime_, 60);
    transfer("game_states_gamemode", valueGameMode_);
    transfer("game_states_specialmode", valueSpecialMode_);
    transfer("game_states_gamescene", valueGameScene_);
    transfer("game_states_scenecount", valuePlayedSceneCount_);
    transfer("game_states_experience", valueExperience_);
    transfer("game_states_total_fish", valueTotalFishNum_);
    transfer("game_states_total_score", valueTotalScore_);
    transfer("game_states_whale_num", valueWhaleNum_);
    transfer("game_states_mermaid_num", valueMermaidNum_);
    transfer("game_states_skate_num", valueSkateNum_);
    transfer("game_states_richest", valueRichest_);
    transfer("game_states_curmission", valueCurMission_);
    transfer("game_states_missionstate", valueMissionState_);
    transfer("game_states_mission_accepttime", valueMissionAcceptTime_);
    transfer("game_states_mission_submittime", valueMissionSubmitTime_);
    transfer("game_states_mission_resettime", valueMissionResetTime_);
    transfer("game_states_mission_curnum", valueMissionCurNum_);
    transfer("game_states_mission_tagnum", valueMissionTagNum_);
    transfer("game_states_ratelayer_show", valueRateIsShow_);
    transfer("game_states_close_time", valueCloseTime_);
    transfer("game_states_buy_extra", WriteOnly{valueBuyExtraRatio_});
    for (int index = 0; index < kAchievementCount; ++index) {
        // One key for each index, from "game_states_achnum0" up, so an achievement's place in the
        // array is part of the save format.
        transfer(format("game_states_achnum%d", index), achCurNum_[index]);
    }
}

// The list reads initMoney_ for a player without saved coins, so it must be set before the load in
// the body.
GameStates::GameStates(GameDataMananger& store, int initMoney) : store_(store), initMoney_(initMoney) {
    UpdateGameData();
}

// Overwrites the saved values in memory, so changes that were not flushed are lost. The queued
// notices are not in the list and stay.
void GameStates::UpdateGameData() {
    forEachSavedValue(Loader(store_));
}

bool GameStates::FlushGameData() {
    // For the length of the save the state is what it will be once everything owed is paid.
    const PlayerValues unpaid = *this;
    const bool owed = settleUp();
    forEachSavedValue(Saver(store_));
    // The store now holds the paid values while memory goes back to the unpaid ones, notices
    // included. With 100 coins and a notice worth 50, the save says 150 and memory 100, until play
    // pays the notice and memory reaches 150 as well. Without this step the reward would be paid
    // twice.
    static_cast<PlayerValues&>(*this) = unpaid;
    // The payments also reported progress to the achievements, which must now follow the state
    // that was put back.
    if (owed) AchievementManager::defaultAchievementManager().takeProgressFromStates();
    const bool saved = store_.saveDataFile();
    if (flushListener_) {
        flushListener_(saved ? std::nullopt : store_.unsaved());
    }
    return saved;
}

// Only a tier that was reached queues a notice, so the achievements exist by then. A reward may reach another
// tier, whose notice is paid in its turn.
bool GameStates::settleUp() {
    // The debtor goes first, because its payment may reach a tier and queue a notice, which the
    // loop below then pays too.
    if (debtor_) debtor_->settleUp();
    if (achNotifyList_.empty()) return debtor_ != nullptr;
    const AchievementManager& achievements = AchievementManager::defaultAchievementManager();
    // NOLINTNEXTLINE(modernize-loop-convert): a payment may queue another notice.
    for (std::size_t notice = 0; notice < achNotifyList_.size(); ++notice)
        earn(achievements.getNoticeReward(achNotifyList_[notice].code()));
    // The paid notices are still in the list; the caller puts back the list as it was before the
    // payments.
    return true;
}

void GameStates::earn(int money) {
    addMoney(money);
    // The total is raised before it is reported, because the achievement takes the running total
    // and the mission only the gain. With 900 won so far, earning 50 reports 950 to the one and 50
    // to the other.
    setTotalScore(saturatingAdd(getTotalScore(), money));
    reportAchievement(ACHIEVEMENT_COINS_EARNED, getTotalScore());
    MissionManager::updateMission(MISSION_EARN_COINS, money);
}

void PlayerValues::setMoney(int money) {
    money_ = money;
    // Spending leaves the record alone: going from 500 coins to 300 keeps it at 500.
    setRichest(std::max(getRichest(), money));
}

void PlayerValues::addMoney(int coins) {
    // Goes through setMoney() so that the record follows a gain.
    setMoney(saturatingAdd(money_, coins));
}

float PlayerValues::getAchCurNum(int index) const {
    return isAchievement(index) ? achCurNum_[index] : 0;
}

void PlayerValues::setAchCurNum(int index, float value) {
    // std::array does not check an index in brackets, so the test has to come first.
    // kAchievementCount itself is already out of range.
    if (isAchievement(index)) achCurNum_[index] = value;
}

}  // namespace dorvane
