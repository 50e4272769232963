/*
 * Turns the values that play reports into tiers, rewards and texts. A report goes through the
 * manager to the entry at its code's index, which keeps a value above its progress, writes it to
 * GameStates and queues a copy of itself there when the tier rises. Progress is thus held both
 * here and in GameStates, so takeProgressFromStates has to run once the states are put back, or
 * later reports are measured against old progress. An entry holds no tier: it is worked out from
 * progress and thresholds.
 */
#include "Classes/core/AchievementManager.h"

#include <algorithm>

#include "Classes/core/GameApp.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

// The constructor picks a row by code, so the rows keep the order of the enum. Each row must rise
// from left to right, because tier() only counts the thresholds that are reached.
constexpr std::array<AchievementInfo::ByTier<float>, kAchievementCount> kThresholds{{
    {10, 20, 50},              // ACHIEVEMENT_MISS_STREAK
    {4, 8, 10},                // ACHIEVEMENT_FISH_IN_NET
    {3, 5, 7},                 // ACHIEVEMENT_KINDS_IN_NET
    {5, 15, 30},               // ACHIEVEMENT_CATCH_STREAK
    {10000, 100000, 1000000},  // ACHIEVEMENT_COINS_EARNED
    {10000, 100000, 1000000},  // ACHIEVEMENT_COINS_SPENT
    {3600, 36000, 360000},     // ACHIEVEMENT_PLAY_TIME
    {10, 50, 100},             // ACHIEVEMENT_LEVEL
    {300, 400, 600},           // ACHIEVEMENT_MISSILE_COINS
    {3, 30, 100},              // ACHIEVEMENT_MISSIONS
}};
constexpr AchievementInfo::ByTier<int> kRewards{20, 100, 200};

template <class T>
T ofTier(const AchievementInfo::ByTier<T>& values, int tier) {
    // Tier 1 sits at index 0. Tier 0 answers 0, so getNoticeReward pays nothing for an achievement
    // that has reached no tier.
    return tier >= ACHIEVEMENT_TIER_1 && tier <= ACHIEVEMENT_TIER_3 ? values[tier - ACHIEVEMENT_TIER_1] : 0;
}

bool isKnown(ACHIEVEMENT_CODES code) {
    return code >= 0 && code < kAchievementCount;
}

}  // namespace

AchievementInfo::AchievementInfo(ACHIEVEMENT_CODES code, ByTier<float> thresholds, ByTier<int> rewards)
    : code_(code), thresholds_(thresholds), rewards_(rewards) {
    takeProgressFromStates();
}

void AchievementInfo::takeProgressFromStates() {
    progress_ = GameApp::shared().states().getAchCurNum(code_);
}

ACHIEVEMENT_STATES AchievementInfo::tier() const {
    const auto isReached = [this](float threshold) { return progress_ >= threshold; };
    // A catch streak of 16 has reached 5 and 15 but not 30, so the count is 2, which is
    // ACHIEVEMENT_TIER_2.
    return static_cast<ACHIEVEMENT_STATES>(std::ranges::count_if(thresholds_, isReached));
}

float AchievementInfo::getCurTagNum(int tier) const {
    return ofTier(thresholds_, tier);
}

int AchievementInfo::getRewardMoney(int tier) const {
    return ofTier(rewards_, tier);
}

bool AchievementInfo::updateAchNum(float value) {
    // Negated so that NaN, for which every comparison is false, is turned away along with equal
    // and smaller values.
    if (!(value > progress_)) return false;
    // Taken before progress_ changes, since tier() computes from it.
    const ACHIEVEMENT_STATES oldTier = tier();
    progress_ = value;

    GameStates& states = GameApp::shared().states();
    states.setAchCurNum(code_, value);
    if (tier() == oldTier) return false;
    // One report queues one notice even when it skips tiers: a streak that goes from 4 to 30
    // queues a single copy, already at tier 3.
    states.getAchNotifyList().push_back(*this);
    return true;
}

AchievementManager& AchievementManager::defaultAchievementManager() {
    static AchievementManager manager;
    return manager;
}

AchievementManager::AchievementManager() : texts_(Dictionary::load("AchievementInfos.plist")) {
    // Filled in code order, so that an entry's index is its code.
    for (int code = 0; code < kAchievementCount; ++code) {
        achievements_.emplace_back(static_cast<ACHIEVEMENT_CODES>(code), kThresholds[code], kRewards);
    }
}

void AchievementManager::takeProgressFromStates() {
    for (AchievementInfo& achievement : achievements_) achievement.takeProgressFromStates();
}

bool AchievementManager::updateAchNum(ACHIEVEMENT_CODES code, float value) {
    return ENGINE_REQUIRE(isKnown(code)) && achievements_[code].updateAchNum(value);
}

float AchievementManager::getAchCurNum(ACHIEVEMENT_CODES code) const {
    return ENGINE_REQUIRE(isKnown(code)) ? achievements_[code].progress() : 0;
}

int AchievementManager::getRewardMoney(ACHIEVEMENT_CODES code, int tier) const {
    return ENGINE_REQUIRE(isKnown(code)) ? achievements_[code].getRewardMoney(tier) : 0;
}

int AchievementManager::getNoticeReward(ACHIEVEMENT_CODES code) const {
    return ENGINE_REQUIRE(isKnown(code)) ? achievements_[code].getRewardMoney(achievements_[code].tier()) : 0;
}

const AchievementInfo* AchievementManager::getAchievementInfo(ACHIEVEMENT_CODES code) const {
    // Only the constructor adds entries, so the pointer stays valid and shows later progress.
    return isKnown(code) ? &achievements_[code] : nullptr;
}

std::string AchievementManager::getAchImgName(ACHIEVEMENT_CODES code, int tier) {
    // Badge names count achievements from 1, while the text keys below count from 0: code 0 at
    // tier 2 is "1-2.png" but "ach_text_0_2".
    return format("%d-%d.png", code + 1, tier);
}

std::string AchievementManager::getAchTitle(ACHIEVEMENT_CODES code) const {
    return getResInfo(isKnown(code) ? format("ach_title_%d", code) : "ach_title_none");
}

std::string AchievementManager::getAchInfo(ACHIEVEMENT_CODES code, int tier) const {
    return getResInfo(isKnown(code) ? format("ach_text_%d_%d", code, tier) : "ach_text_none");
}

std::string AchievementManager::getResInfo(std::string_view key) const {
    const std::string* text = texts_.text(key);
    return text != nullptr ? *text : "";
}

}  // namespace dorvane
