// Daily missions and achievements.
#include "Classes/core/Assets.h"
#include "tests/support/GameTest.h"

namespace dorvane::test {
namespace {

class MissionTest : public GameTest {
protected:
    void SetUp() override { launch(); }

    // The count stops at the mission's target, so 1000 reaches any of them; the highest is 200.
    static void reach(MISSION_CODES code) {
        MissionManager::startMission(code);
        MissionManager::updateMission(code, 1000);
    }
};

TEST_F(MissionTest, EveryMissionHasItsTextPictureAndTarget) {
    const int targets[] = {1, 1, 5, 10, 50, 50, 200, 200, 30, 30, 30, 30, 30, 30, 30};
    // The set starts with the empty text, so a mission without a text fails the insertion below
    // just as a repeated one does.
    std::set<std::string> texts{""};
    for (int code = 1; code <= 15; ++code) {
        const MissionInfo info = MissionManager::getMissionInfo(static_cast<MISSION_CODES>(code));
        EXPECT_EQ(info.target, targets[code - 1]) << code;
        EXPECT_EQ(info.reward, 100);
        EXPECT_NE(assets::name(info.imageKey), "");
        EXPECT_TRUE(texts.insert(info.text).second) << code;
    }
    // 16 is one past the last code and falls back to a real mission, so the caller always gets a
    // text and a target.
    const MissionInfo unknown = MissionManager::getMissionInfo(static_cast<MISSION_CODES>(16));
    EXPECT_EQ(unknown.code, MISSION_RELEASE_MERMAID);
    EXPECT_EQ(unknown.text, "Release a mermaid.");
}

// Giving up sets the count back to 0 but leaves the same mission on offer, and progress made
// before it is accepted again is ignored. Afterwards 49 is one short of the target, so handing in
// does nothing; five more would make 54 but stop at 50. Once reached, the mission can no longer be
// given up.
TEST_F(MissionTest, OnlyTheAcceptedMissionCountsAndItStopsAtItsTarget) {
    MissionManager::startMission(MISSION_CATCH_FISH);
    MissionManager::updateMission(MISSION_CATCH_FISH, 20);
    MissionManager::giveupMission();
    MissionManager::updateMission(MISSION_CATCH_FISH, 5);
    EXPECT_EQ(states().getMissionState(), MISSION_STATE_OFFERED);
    EXPECT_EQ(states().getCurMission(), MISSION_CATCH_FISH);
    EXPECT_EQ(states().getMissionCurNum(), 0);

    MissionManager::startMission(MISSION_CATCH_FISH);
    MissionManager::updateMission(MISSION_CATCH_FISH, 49);
    MissionManager::updateMission(MISSION_OPEN_NETS, 5);
    MissionManager::submitMission();
    EXPECT_EQ(states().getMissionState(), MISSION_STATE_ACCEPTED);

    MissionManager::updateMission(MISSION_CATCH_FISH, 5);
    MissionManager::giveupMission();
    EXPECT_EQ(states().getMissionState(), MISSION_STATE_REACHED);
    EXPECT_EQ(states().getMissionCurNum(), 50);
}

TEST_F(MissionTest, HandingInAnEarlierDaysMissionFreesTodays) {
    // A new date frees the mission even at one in the morning. Within one date, a mission accepted
    // at 5:30 is freed at 7:10 but not yet at 6:40, and one accepted at 6:00 not even at 23:00. At
    // the end of a month the day's number falls from 31 to 1, so a plain greater-than would miss
    // it. The last case lies beyond what a signed 32-bit time can hold.
    const struct {
        std::time_t accepted, submitted;
        bool freed;
    } cases[] = {
        {localTime(2024, 3, 15, 5, 30), localTime(2024, 3, 15, 7, 10), true},
        {localTime(2024, 3, 15, 5, 30), localTime(2024, 3, 15, 6, 40), false},
        {localTime(2024, 3, 15, 6, 0), localTime(2024, 3, 15, 23, 0), false},
        {localTime(2024, 3, 15, 23, 0), localTime(2024, 3, 16, 1, 0), true},
        {localTime(2024, 1, 31, 12, 0), localTime(2024, 2, 1, 12, 0), true},
        {localTime(2039, 12, 31, 12, 0), localTime(2040, 1, 1, 12, 0), true},
    };
    for (const auto& [accepted, submitted, freed] : cases) {
        SCOPED_TRACE(submitted);
        // 1 serves as a marker: finding it afterwards shows that handing in left the reset time
        // alone. When the mission is freed, the reset time becomes the moment of handing in.
        states().setMissionResetTime(1);
        setClock(accepted);
        // Has to run while the clock stands at the accepting time, because the day of acceptance
        // is what the hand-in is judged by.
        reach(MISSION_CATCH_WHALE);
        setClock(submitted);
        MissionManager::submitMission();
        EXPECT_EQ(states().getMissionState(), freed ? MISSION_STATE_OFFERED : MISSION_STATE_SUBMITTED);
        EXPECT_EQ(states().getMissionResetTime(), freed ? submitted : 1);
        EXPECT_EQ(states().getMissionSubmitTime(), submitted);
        EXPECT_EQ(states().getCurMission(), MISSION_NONE);
    }
}

TEST_F(MissionTest, TheNextResetIsAtSixWhateverTheClocksDo) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // The new zone has to be in force before the table below is built, as its local times depend
    // on it.
    tzset();
    const std::pair<std::time_t, std::time_t> cases[] = {
        {localTime(2024, 5, 9, 5, 59, 59), localTime(2024, 5, 9, 6)},
        {localTime(2024, 5, 9, 6), localTime(2024, 5, 10, 6)},
        {localTime(2024, 12, 31, 20), localTime(2025, 1, 1, 6)},
        {localTime(2024, 3, 30, 20), localTime(2024, 3, 31, 6)},
        {localTime(2024, 10, 27, 1), localTime(2024, 10, 27, 6)},
    };
    // Six o'clock sharp already belongs to the new day, so it gives the next morning. The last two
    // cases cross a clock change: from 20:00 to 6:00 takes nine hours in March, and from 1:00 to
    // 6:00 takes six in October, so adding a fixed number of seconds would miss.
    for (const auto& [moment, reset] : cases) {
        setClock(moment);
        EXPECT_EQ(MissionManager::getNextDayResetTime(), reset) << moment;
    }
}

TEST_F(MissionTest, TheResetOffersAnyMissionButSparesAReachedOne) {
    // A reset time equal to the present is not due yet; it has to lie in the past, hence the
    // second subtracted in the loop.
    MissionManager::checkIsMissionReset(now());
    EXPECT_EQ(states().getMissionState(), MISSION_STATE_NONE);

    std::set<int> offered;
    for (int day = 0; day < 100; ++day) {
        MissionManager::checkIsMissionReset(now() - 1);
        offered.insert(states().getCurMission());
    }
    // A set is sorted, so this requires every code from 1 to 15 to have come up and nothing else,
    // such as no mission at all.
    EXPECT_THAT(offered, testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));

    // A reached mission still waits to be handed in, so the reset leaves it and its count of 5 in
    // place. Only the next reset moves on, from nine o'clock on the 20th to six on the 21st, and
    // the result is saved.
    reach(MISSION_CATCH_TURTLES);
    setClock(localTime(2024, 3, 20, 9));
    MissionManager::resetDailyMission();
    const SavedGame save = saved();
    EXPECT_EQ(save->getMissionState(), MISSION_STATE_REACHED);
    EXPECT_EQ(save->getCurMission(), MISSION_CATCH_TURTLES);
    EXPECT_EQ(save->getMissionCurNum(), 5);
    EXPECT_EQ(save->getMissionResetTime(), localTime(2024, 3, 21, 6));
}

using AchievementTest = GameTest;

// An update returns true just when it reaches a new tier. The 30 missions already in the save are
// tier 2, so 31 brings no notice. A lower number, such as 3 after 11, is ignored.
TEST_F(AchievementTest, ANewTierQueuesOneNoticeAndASavedOneNone) {
    prepareSave([](GameStates& player) { player.setAchCurNum(ACHIEVEMENT_MISSIONS, 30); });
    launch();
    AchievementManager& manager = AchievementManager::defaultAchievementManager();
    EXPECT_EQ(manager.getAchievementInfo(ACHIEVEMENT_MISSIONS)->tier(), ACHIEVEMENT_TIER_2);
    EXPECT_FALSE(manager.updateAchNum(ACHIEVEMENT_MISSIONS, 31));

    EXPECT_FALSE(manager.updateAchNum(ACHIEVEMENT_LEVEL, 9));
    EXPECT_TRUE(manager.updateAchNum(ACHIEVEMENT_LEVEL, 10));
    EXPECT_FALSE(manager.updateAchNum(ACHIEVEMENT_LEVEL, 11));
    EXPECT_FALSE(manager.updateAchNum(ACHIEVEMENT_LEVEL, 3));
    // 12 goes straight to the third tier and still queues a single notice, for the highest tier
    // reached.
    EXPECT_TRUE(manager.updateAchNum(ACHIEVEMENT_FISH_IN_NET, 12));
    EXPECT_EQ(states().getAchCurNum(ACHIEVEMENT_LEVEL), 11);

    const auto& notices = states().getAchNotifyList();
    ASSERT_EQ(notices.size(), 2U);
    EXPECT_EQ(notices[0].code(), ACHIEVEMENT_LEVEL);
    // The notice keeps the progress at which it was queued, 10, although the count has since gone
    // on to 11.
    EXPECT_EQ(notices[0].progress(), 10);
    EXPECT_EQ(notices[1].tier(), ACHIEVEMENT_TIER_3);
}

TEST_F(AchievementTest, EveryTierHasItsTextsAndReward) {
    launch();
    const AchievementManager& manager = AchievementManager::defaultAchievementManager();
    // Indexed by tier. Tiers 1 to 3 pay; 0 and 4 lie just outside them and must give 0.
    const int rewards[] = {0, 20, 100, 200, 0};
    for (int index = 0; index < kAchievementCount; ++index) {
        const auto code = static_cast<ACHIEVEMENT_CODES>(index);
        EXPECT_NE(manager.getAchTitle(code), "");
        for (int tier = 1; tier <= 3; ++tier) EXPECT_NE(manager.getAchInfo(code, tier), "");
        for (int tier = 0; tier <= 4; ++tier) EXPECT_EQ(manager.getRewardMoney(code, tier), rewards[tier]);
    }
    EXPECT_EQ(manager.getAchImgName(ACHIEVEMENT_MISSIONS, 1), "10-1.png");

    // The count itself is the first value past the valid codes. Its info is a null pointer, which
    // callers have to check, while its title is still a text that can be shown.
    const auto unknown = static_cast<ACHIEVEMENT_CODES>(kAchievementCount);
    EXPECT_EQ(manager.getAchievementInfo(unknown), nullptr);
    EXPECT_EQ(manager.getAchTitle(unknown), manager.getResInfo("ach_title_none"));
}

}  // namespace
}  // namespace dorvane::test
