// Everything that is remembered about the player. The values live in memory and reach the save files only
// with FlushGameData(). Time stamps are seconds since the epoch.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "Classes/core/AchievementManager.h"
#include "Classes/core/DateTime.h"
#include "Classes/core/Disk.h"
#include "Classes/core/MissionManager.h"
#include "Classes/core/Property.h"

namespace dorvane {

class GameDataMananger;

// Whatever holds what the player has won and has yet to be paid: coins, and all that comes with them.
class Debtor {
public:
    // Pays all of it into the player's state at once, without the show.
    virtual void settleUp() = 0;

protected:
    ~Debtor() = default;
};

// What is remembered, as plain values that copy whole: a save pays what is owed into them and then puts them
// back as they were.
class PlayerValues {
public:
    // The switches.
    DORVANE_PROPERTY(bool, IsMusic);
    DORVANE_PROPERTY(bool, IsEffect);  // particles
    DORVANE_PROPERTY(bool, IsSound);
    DORVANE_PROPERTY(bool, IsShake);
    DORVANE_PROPERTY(bool, IsPlayBgMusic);  // the music was started in this run; not saved

    int getMoney() const { return money_; }
    // Also raises the record of the richest that the player has been.
    void setMoney(int money);
    // Stops at the largest int.
    void addMoney(int coins);

    DORVANE_PROPERTY(int, Exp);  // towards the next level
    DORVANE_PROPERTY(int, Energy);
    DORVANE_PROPERTY(int, Level);
    DORVANE_PROPERTY(int, BonusTime);        // seconds left of the low-money countdown
    DORVANE_PROPERTY(float, BuyExtraRatio);  // saved, but never loaded

    // The cannon.
    DORVANE_PROPERTY(int, CurGunLevel);
    DORVANE_PROPERTY(int, MaxGunLevel);
    DORVANE_PROPERTY(bool, IsUnlockGun8);
    DORVANE_PROPERTY(bool, IsUnlockGun9);
    DORVANE_PROPERTY(bool, IsUnlockGun10);
    DORVANE_PROPERTY(int, CurGunType);  // a PLAY_GUN_TYPE

    // The sea.
    DORVANE_PROPERTY(int, GameMode);          // a FISHES_GROUP_MODE
    DORVANE_PROPERTY(int, SceneRunTime);      // how far that mode has come
    DORVANE_PROPERTY(bool, SpecialMode);      // a formation follows the clear-up
    DORVANE_PROPERTY(int, GameScene);         // a GAME_SCENE_TYPE
    DORVANE_PROPERTY(int, PlayedSceneCount);  // formations so far

    // Statistics.
    DORVANE_PROPERTY(int, LaunchCount);
    DORVANE_PROPERTY(int, TotalGameTime);  // seconds
    DORVANE_PROPERTY(int, Experience);     // ever gained
    DORVANE_PROPERTY(int, TotalFishNum);
    DORVANE_PROPERTY(int, TotalScore);  // coins ever won
    DORVANE_PROPERTY(int, WhaleNum);
    DORVANE_PROPERTY(int, MermaidNum);
    DORVANE_PROPERTY(int, SkateNum);
    DORVANE_PROPERTY(int, Richest);

    DORVANE_PROPERTY(bool, RateIsShow);          // the player has accepted the rate prompt
    DORVANE_PROPERTY(TimeStamp, LastBonusTime);  // of the daily prize wheel
    DORVANE_PROPERTY(TimeStamp, CloseTime);

    // The daily mission.
    DORVANE_PROPERTY(MISSION_CODES, CurMission);
    DORVANE_PROPERTY(MISSION_STATES, MissionState);
    DORVANE_PROPERTY(TimeStamp, MissionAcceptTime);
    DORVANE_PROPERTY(TimeStamp, MissionSubmitTime);
    DORVANE_PROPERTY(TimeStamp, MissionResetTime);
    DORVANE_PROPERTY(int, MissionCurNum);
    DORVANE_PROPERTY(int, MissionTagNum);

    // An achievement's progress. An index that names none reads 0 and is not written.
    float getAchCurNum(int index) const;
    void setAchCurNum(int index, float value);

    // Tiers that were reached and are still to be announced, oldest first; not saved. A notice leaves the
    // list when its reward is paid.
    std::deque<AchievementInfo>& getAchNotifyList() { return achNotifyList_; }
    void setAchNotifyList(std::deque<AchievementInfo> list) { achNotifyList_ = std::move(list); }

private:
    friend class GameStates;

    int money_ = 0;
    std::array<float, kAchievementCount> achCurNum_{};
    std::deque<AchievementInfo> achNotifyList_;
};

class GameStates : public PlayerValues {
public:
    // Loads the state from the store, which must outlive it. A new player starts with `initMoney` coins.
    // Nothing is saved but by FlushGameData(): the application makes the last save of a game itself, while
    // all that the save may pay still stands.
    GameStates(GameDataMananger& store, int initMoney);
    GameStates(const GameStates&) = delete;
    GameStates& operator=(const GameStates&) = delete;

    // Whatever the save lacks becomes what a new player has.
    void UpdateGameData();
    // Answers whether the state is on disk, where the next start will find it. When it is not, the store has
    // said why, the state stays in memory and the next flush tries again. What the player has won and not
    // yet been paid is saved as paid, with all that it brings, for the game may never come back to pay it;
    // the state in memory waits for the payments themselves.
    bool FlushGameData();
    // Hears the end of every flush: nothing when it reached the disk, else what failed.
    void setFlushListener(std::function<void(const std::optional<disk::Failure>& failure)> listener) {
        flushListener_ = std::move(listener);
    }
    // Borrowed, and null for none.
    void setDebtor(Debtor* debtor) { debtor_ = debtor; }
    // Coins won in play: they count towards the total score, its achievement and the coins mission.
    void earn(int money);

private:
    template <class Transfer>
    void forEachSavedValue(Transfer transfer);
    // Pays what the debtor owes and the rewards of the notices still queued, as play pays them. Answers
    // whether anything may have been paid: there was a debtor, or a notice.
    bool settleUp();

    GameDataMananger& store_;
    int initMoney_;
    std::function<void(const std::optional<disk::Failure>&)> flushListener_;
    Debtor* debtor_ = nullptr;
};

}  // namespace dorvane
