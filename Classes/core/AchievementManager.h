// Ten achievements of three tiers each. Play reports a measured value whenever it changes; an achievement
// keeps the largest so far in GameStates, and queues a notice there when that reaches a new tier.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/core/Prelude.h"
#include "engine/base/Dictionary.h"

namespace dorvane {

// Saved as numbers.
enum ACHIEVEMENT_CODES : int {
    ACHIEVEMENT_MISS_STREAK = 0,   // shots in a row that caught nothing
    ACHIEVEMENT_FISH_IN_NET = 1,   // fish in one net
    ACHIEVEMENT_KINDS_IN_NET = 2,  // kinds of fish in one net
    ACHIEVEMENT_CATCH_STREAK = 3,  // good nets in a row
    ACHIEVEMENT_COINS_EARNED = 4,
    ACHIEVEMENT_COINS_SPENT = 5,
    ACHIEVEMENT_PLAY_TIME = 6,  // seconds
    ACHIEVEMENT_LEVEL = 7,
    ACHIEVEMENT_MISSILE_COINS = 8,  // coins from one blast
    ACHIEVEMENT_MISSIONS = 9,       // missions handed in
};
inline constexpr int kAchievementCount = 10;

enum ACHIEVEMENT_STATES : int {
    ACHIEVEMENT_TIER_NONE = 0,
    ACHIEVEMENT_TIER_1 = 1,
    ACHIEVEMENT_TIER_2 = 2,
    ACHIEVEMENT_TIER_3 = 3,
};

// One achievement. A notice is a copy of it, taken when the tier was reached.
class AchievementInfo {
public:
    template <class T>
    using ByTier = std::array<T, ACHIEVEMENT_TIER_3>;

    // Takes its progress from GameStates.
    AchievementInfo(ACHIEVEMENT_CODES code, ByTier<float> thresholds, ByTier<int> rewards);

    ACHIEVEMENT_CODES code() const { return code_; }
    float progress() const { return progress_; }
    ACHIEVEMENT_STATES tier() const;

    // A tier's threshold and its coins; 0 for anything but tiers 1 to 3.
    float getCurTagNum(int tier) const;
    int getRewardMoney(int tier) const;

    // Answers whether the value reached a new tier.
    bool updateAchNum(float value);
    void takeProgressFromStates();

private:
    ACHIEVEMENT_CODES code_;
    float progress_ = 0;
    ByTier<float> thresholds_;
    ByTier<int> rewards_;
};

class AchievementManager {
public:
    static AchievementManager& defaultAchievementManager();

    // After the progress in GameStates has been put back.
    void takeProgressFromStates();

    // These three take only the ten codes.
    bool updateAchNum(ACHIEVEMENT_CODES code, float value);
    float getAchCurNum(ACHIEVEMENT_CODES code) const;
    int getRewardMoney(ACHIEVEMENT_CODES code, int tier) const;
    // What a notice pays: the reward of the tier that its achievement has now, so that two notices of one
    // achievement both pay the higher tier.
    int getNoticeReward(ACHIEVEMENT_CODES code) const;

    // Null for a code that names no achievement.
    const AchievementInfo* getAchievementInfo(ACHIEVEMENT_CODES code) const;

    // The badge's frame name, which is no resource key.
    static std::string getAchImgName(ACHIEVEMENT_CODES code, int tier);
    std::string getAchTitle(ACHIEVEMENT_CODES code) const;
    std::string getAchInfo(ACHIEVEMENT_CODES code, int tier) const;
    // An achievement text by its key; empty when there is none.
    std::string getResInfo(std::string_view key) const;

private:
    AchievementManager();

    Dictionary texts_;
    std::vector<AchievementInfo> achievements_;  // by code
};

// The short way for play to report a count.
inline void reportAchievement(ACHIEVEMENT_CODES code, int value) {
    AchievementManager::defaultAchievementManager().updateAchNum(code, static_cast<float>(value));
}

}  // namespace dorvane
