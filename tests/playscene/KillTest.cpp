// A game that is killed in the middle of the save that follows a reward (on a phone: the player swipes it
// away) pays that reward exactly once: the next start finds the whole game from before the save, with the
// reward still to be claimed, or the whole game from after it, with the reward paid and used up.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <vector>

#include "Classes/core/Disk.h"
#include "tests/support/ScreenTest.h"

namespace dorvane::test {
namespace {

// What a start would find, of the values that the rewards and their claims touch.
struct Snapshot {
    int money;
    int richest;
    int exp;
    int level;
    int curGunLevel;
    int maxGunLevel;
    bool gun8;
    bool gun9;
    bool gun10;
    int energy;
    MISSION_CODES mission;
    MISSION_STATES missionState;
    int missionCurNum;
    TimeStamp missionSubmitTime;
    TimeStamp closeTime;
    TimeStamp lastBonusTime;
    std::vector<float> achievements;

    explicit Snapshot(const SavedGame& game)
        : money(game->getMoney()),
          richest(game->getRichest()),
          exp(game->getExp()),
          level(game->getLevel()),
          curGunLevel(game->getCurGunLevel()),
          maxGunLevel(game->getMaxGunLevel()),
          gun8(game->getIsUnlockGun8()),
          gun9(game->getIsUnlockGun9()),
          gun10(game->getIsUnlockGun10()),
          energy(game->getEnergy()),
          mission(game->getCurMission()),
          missionState(game->getMissionState()),
          missionCurNum(game->getMissionCurNum()),
          missionSubmitTime(game->getMissionSubmitTime()),
          closeTime(game->getCloseTime()),
          lastBonusTime(game->getLastBonusTime()) {
        for (int index = 0; index < kAchievementCount; ++index)
            achievements.push_back(game->getAchCurNum(index));
    }
    bool operator==(const Snapshot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Snapshot& game) {
    out << "money " << game.money << ", richest " << game.richest << ", exp " << game.exp << ", level "
        << game.level << ", cannon " << game.curGunLevel << " of " << game.maxGunLevel << " (8 " << game.gun8
        << ", 9 " << game.gun9 << ", 10 " << game.gun10 << "), energy " << game.energy << ", mission "
        << game.mission << " state " << game.missionState << " at " << game.missionCurNum << " handed in "
        << game.missionSubmitTime << ", closed " << game.closeTime << ", wheel " << game.lastBonusTime
        << ", achievements";
    for (const float progress : game.achievements) out << " " << progress;
    return out;
}

// Counts the file operations from its construction on, and kills the process in place of the one numbered
// `killAt`. Only a child process has one, and it keeps it to its end.
class KillAtCall {
public:
    explicit KillAtCall(int killAt) {
        killAt_ = killAt;
        disk::SystemCalls& calls = disk::systemCalls();
        calls.open = [](const char* path, int flags, mode_t mode) {
            return count(), ::open(path, flags, mode);
        };
        calls.read = [](int file, void* into, std::size_t size) { return count(), ::read(file, into, size); };
        calls.write = [](int file, const void* from, std::size_t size) {
            return count(), ::write(file, from, size);
        };
        calls.fsync = [](int file) { return count(), ::fsync(file); };
        calls.close = [](int file) { return count(), ::close(file); };
        calls.rename = [](const char* from, const char* to) { return count(), ::rename(from, to); };
        calls.unlink = [](const char* path) { return count(), ::unlink(path); };
    }

    static int calls() { return calls_; }

private:
    static void count() {
        if (++calls_ == killAt_) std::raise(SIGKILL);
    }

    static inline int calls_ = 0;
    static inline int killAt_ = 0;
};

class KillTest;

struct Event {
    const char* name;
    // Brings the player to just before the event.
    void (KillTest::*approach)();
    // Does what the player does, up to the end of the save that follows.
    void (KillTest::*perform)();
    // The reward and its claim, as the saves before and after the event hold them.
    void (*check)(const Snapshot& before, const Snapshot& after);
};

void PrintTo(const Event& event, std::ostream* out) {
    *out << event.name;
}

class KillTest : public ScreenTest, public testing::WithParamInterface<Event> {
public:
    // ---- The daily mission, handed in from its dialog, whose button saves ----

    void reachMission() { openReachedMission(); }
    void handInMission() { tapButton("task_btn_getbouns"); }

    // ---- The offline bonus, paid by the first second of play after the absence; its dialog saves ----

    void leaveForHalfAnHour() {
        startInEmptySea([](GameStates& player) { player.setMoney(150); });
        waitForBars();
        enterBackground();
        advanceClock(30 * kMinute);
    }
    void comeBack() {
        enterForeground();
        ASSERT_TRUE(stepUntil([] { return front() == FORE_LAYER_PLAY_BONUS; }, 2 * kStepsPerSecond));
    }

    // ---- The wheel's prize of 100 coins, saved when the game goes to the background ----

    void offerTheWheel() {
        startAtHome([](GameStates& player) { player.setLastBonusTime(localTime(2024, 3, 14)); });
        tapButton("btn_play");
        stepSeconds(1);
        ASSERT_EQ(front(), FORE_LAYER_TURNTABLE);
        drawWheelPrize(2);
    }
    void spinAndLeave() {
        tapButton("btn_go");
        ASSERT_TRUE(stepUntil([] { return front() == FORE_LAYER_PLAYING; }, 20 * kStepsPerSecond));
        enterBackground();
    }

    // ---- Level 10 and the eighth cannon, in the first second of play; the cannon's dialog saves ----

    void saveTheExperienceForLevelTen() {
        startAtHome([](GameStates& player) {
            player.setLevel(9);
            player.setCurGunLevel(7);
            player.setExp(Config::getLevelUpExp(10) + 50);
            // Today's mission is out, so that no new one is saved in the same second.
            player.setMissionResetTime(localTime(2024, 3, 16));
        });
        config().setFishNumMax(-1);
    }
    void startPlaying() {
        tapButton("btn_play");
        ASSERT_TRUE(stepUntil([] { return front() == FORE_LAYER_UNLOCK; }, 2 * kStepsPerSecond));
    }

protected:
    enum class Ending { Killed, Lived, Broke };
    struct Run {
        Ending ending;
        int calls;  // that the run made from the event on, when it lived
    };

    // Plays the event in a child process of its own, which is killed at the file operation numbered
    // `killAt`, and leaves the directory as that left it.
    Run runKilledAt(int killAt) {
        for (const std::string& name : directory().names())
            std::filesystem::remove_all(directory().file(name));
        int report[2];
        if (pipe(report) != 0) return {Ending::Broke, 0};
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(report[0]);
            playInChild(killAt, report[1]);
        }
        close(report[1]);
        int calls = -1;
        const bool reported = read(report[0], &calls, sizeof calls) == sizeof calls;
        close(report[0]);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child) return {Ending::Broke, 0};
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return {Ending::Killed, 0};
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && reported) return {Ending::Lived, calls};
        return {Ending::Broke, 0};
    }

private:
    [[noreturn]] void playInChild(int killAt, int report) {
        (this->*GetParam().approach)();
        int calls = -1;
        if (!HasFailure()) {
            const KillAtCall kill(killAt);
            (this->*GetParam().perform)();
            calls = KillAtCall::calls();
        }
        for (const std::string& line : takeErrors()) ADD_FAILURE() << "error in the log: " << line;
        const bool sound = !HasFailure() && write(report, &calls, sizeof calls) == sizeof calls;
        std::fflush(nullptr);
        // Neither the game's nor the test's ending may run here: they belong to the parent.
        _exit(sound ? 0 : 1);
    }
};

TEST_P(KillTest, AKillAtAnyFileOperationOfTheSaveThatFollowsPaysTheRewardOnce) {
    // What a start finds after each run, from the one killed at the first operation on.
    std::vector<Snapshot> starts;
    int calls = -1;
    constexpr int kMostCalls = 1000;
    for (int killAt = 1; calls < 0 && killAt <= kMostCalls; ++killAt) {
        const Run run = runKilledAt(killAt);
        ASSERT_TRUE(run.ending != Ending::Broke) << "the run to be killed at call " << killAt << " failed";
        starts.emplace_back(saved());
        if (run.ending == Ending::Lived) {
            calls = run.calls;
            EXPECT_EQ(calls, killAt - 1) << "a run that made more calls was not killed";
        }
    }
    ASSERT_GT(calls, 0) << "the save never reached the disk, or never ended";

    const Snapshot& before = starts.front();
    const Snapshot& after = starts.back();
    GetParam().check(before, after);
    for (std::size_t killed = 1; killed + 1 < starts.size(); ++killed) {
        const Snapshot& start = starts[killed];
        EXPECT_TRUE(start == before || start == after)
            << "killed at call " << killed + 1 << " of " << calls << ":\n  " << start << "\nbefore:\n  "
            << before << "\nafter:\n  " << after;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, KillTest,
    testing::Values(Event{"MissionHandedIn", &KillTest::reachMission, &KillTest::handInMission,
                          [](const Snapshot& before, const Snapshot& after) {
                              EXPECT_EQ(before.missionState, MISSION_STATE_REACHED);
                              EXPECT_EQ(after.missionState, MISSION_STATE_SUBMITTED);
                              EXPECT_EQ(after.money, before.money + 100);
                              EXPECT_EQ(after.achievements[ACHIEVEMENT_MISSIONS],
                                        before.achievements[ACHIEVEMENT_MISSIONS] + 1);
                          }},
                    Event{"OfflineBonus", &KillTest::leaveForHalfAnHour, &KillTest::comeBack,
                          [](const Snapshot& before, const Snapshot& after) {
                              EXPECT_EQ(after.money, before.money + 10);
                              EXPECT_GE(after.closeTime, before.closeTime + 30 * kMinute);
                          }},
                    Event{"WheelPrize", &KillTest::offerTheWheel, &KillTest::spinAndLeave,
                          [](const Snapshot& before, const Snapshot& after) {
                              EXPECT_EQ(before.lastBonusTime, localTime(2024, 3, 14));
                              EXPECT_GE(after.lastBonusTime, localTime(2024, 3, 15));
                              EXPECT_EQ(after.money, before.money + 100);
                          }},
                    Event{"LevelUpWithACannon", &KillTest::saveTheExperienceForLevelTen,
                          &KillTest::startPlaying,
                          [](const Snapshot& before, const Snapshot& after) {
                              EXPECT_EQ(before.level, 9);
                              EXPECT_EQ(before.exp, Config::getLevelUpExp(10) + 50);
                              EXPECT_EQ(before.maxGunLevel, 7);
                              EXPECT_FALSE(before.gun8);
                              EXPECT_EQ(after.level, 10);
                              EXPECT_EQ(after.exp, 50);
                              EXPECT_EQ(after.maxGunLevel, 8);
                              EXPECT_TRUE(after.gun8);
                          }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace dorvane::test
