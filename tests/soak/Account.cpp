#include "tests/soak/Account.h"

#include <algorithm>
#include <array>

#include "Classes/core/AchievementManager.h"
#include "Classes/playfield/DVNMissile.h"
#include "Classes/playfield/FishKinds.h"
#include "Classes/popups/DVNBonusScene.h"
#include "Classes/popups/DVNTurntableScene.h"
#include "Classes/popups/DVNUnlockScene.h"
#include "tests/soak/Failure.h"
#include "tests/soak/WatchedGame.h"

namespace dorvane::soak {
namespace {

// What a caught fish of each kind pays, from kind 1 to kind 13.
constexpr std::array kFishCoins{1, 2, 4, 7, 10, 25, 30, 50, 80, 100, 200, 200, 60};
// What a notice pays for each tier of its achievement.
constexpr std::array kNoticeCoins{0, 20, 100, 200};
constexpr std::int64_t kMinutesPerOfflineCoin = 3;
constexpr int kOfflineLimit = 200;

int coinsFor(const DVNFishObj& fish) {
    return kFishCoins.at(static_cast<std::size_t>(fish.getFishType() - 1));
}

// Whether the player has let her go, though she may not have swum off yet.
bool isLetGo(const DVNFishObj& fish) {
    const auto* mermaid = dynamic_cast<const DVNFishMermaid*>(&fish);
    return fish.isReleased() || (mermaid && mermaid->answer() == DVNFishMermaid::Answer::Release);
}

// From the moment of the catch; a mermaid who waits for her answer counts as sold until the player lets her
// go.
bool isCaught(const DVNFishObj& fish) {
    switch (fish.state()) {
        case FISH_STATE_MERMAID_CAUGHT:
        case FISH_STATE_MERMAID_WAIT:
            return !isLetGo(fish);
        case FISH_STATE_CAUGHT:
            return true;
        case FISH_STATE_FADE:
        case FISH_STATE_DEAD:
            return fish.endReason() == DVNFishObj::EndReason::Caught;
        default:
            return false;
    }
}

int noticeCoins(ACHIEVEMENT_CODES code) {
    const AchievementInfo* achievement =
        AchievementManager::defaultAchievementManager().getAchievementInfo(code);
    return kNoticeCoins.at(static_cast<std::size_t>(achievement->tier()));
}

const AchievementInfo& achievement(ACHIEVEMENT_CODES code) {
    return *AchievementManager::defaultAchievementManager().getAchievementInfo(code);
}

int tierAt(const AchievementInfo& achievement, double progress) {
    int tier = ACHIEVEMENT_TIER_NONE;
    while (tier < ACHIEVEMENT_TIER_3 && progress >= achievement.getCurTagNum(tier + 1)) ++tier;
    return tier;
}

// What a missile's blast still open will pay for its record when it ends: the notice of the tier that the
// record reaches, if it reaches a new one.
std::int64_t owedForBlast() {
    const DVNPlayScene* scene = WatchedGame::playScene();
    const DVNMissile* missile = scene ? scene->gun().missile() : nullptr;
    if (!missile) return 0;
    const AchievementInfo& record = achievement(ACHIEVEMENT_MISSILE_COINS);
    const auto score = static_cast<float>(missile->getScoreNum());
    const int tier = tierAt(record, score);
    return score > record.progress() && tier > record.tier() ? kNoticeCoins.at(static_cast<std::size_t>(tier))
                                                             : 0;
}

// The coins that are owed add to the coins earned once they are paid: the catches still to be paid and the
// notices. Each new tier of that achievement that they reach is a notice, whose coins are earned in turn.
std::int64_t owedForCoinsEarned(std::int64_t owedForNotices) {
    std::int64_t owed = owedForNotices;
    if (DVNPlayScene* scene = WatchedGame::playScene()) {
        for (const Ref<DVNFishObj>& fish : scene->fishesGroup().fishes()) {
            if (fish->awaitsPayment()) owed += coinsFor(*fish);
        }
    }
    const AchievementInfo& earned = achievement(ACHIEVEMENT_COINS_EARNED);
    double total = earned.progress() + static_cast<double>(owed);
    std::int64_t more = 0;
    for (int tier = earned.tier(), reached = 0; (reached = tierAt(earned, total)) > tier; tier = reached) {
        const int coins = kNoticeCoins.at(static_cast<std::size_t>(reached));
        more += coins;
        total += coins;
    }
    return more;
}

float coinsSpent() {
    return WatchedGame::states().getAchCurNum(ACHIEVEMENT_COINS_SPENT);
}

float missionsHandedIn() {
    return WatchedGame::states().getAchCurNum(ACHIEVEMENT_MISSIONS);
}

}  // namespace

void Account::open() {
    const GameStates& states = WatchedGame::states();
    start_ = states.getMoney();
    spentAtStart_ = coinsSpent();
    missionsHandedIn_ = missionsHandedIn();
    lastMission_ = states.getCurMission();
    lastWheelDay_ = states.getLastBonusTime();
    bonusTime_ = states.getBonusTime();
    lastMoney_ = start_;
    wasOffline_ = WatchedGame::config().getIsOffline();
    secondsAway_ = std::max<std::time_t>(game_.now() - states.getCloseTime(), 0);
    isOpen_ = true;
}

void Account::look() {
    if (!isOpen_) return;
    spent_ = static_cast<std::int64_t>(coinsSpent() - spentAtStart_);
    lookAtFish();
    lookAtNotices();
    lookAtMission();
    lookAtWheel();
    lookAtBonuses();
    lookAtUnlock();
    lastMoney_ = WatchedGame::states().getMoney();

    const bool isInPlay = WatchedGame::playScene() != nullptr;
    if (std::exchange(wasInPlay_, isInPlay) && !isInPlay) check("going home");
}

void Account::lookAtFish() {
    const GameStates& states = WatchedGame::states();
    DVNPlayScene* scene = WatchedGame::playScene();
    std::vector<Ref<DVNFishObj>> fishes =
        scene ? scene->fishesGroup().fishes() : std::vector<Ref<DVNFishObj>>{};
    if (scene && lastSea_ && *lastSea_ != states.getGameScene()) {
        bookShellsTakenByTheSea(fishes, states.getTotalFishNum() - lastFishCount_);
    }

    std::set<const DVNFishObj*> caught;
    for (const auto& fish : fishes) {
        const bool wasCaught = caught_.contains(fish.get());
        if (isCaught(*fish)) {
            caught.insert(fish.get());
            if (!wasCaught) won_ += coinsFor(*fish);
        } else if (wasCaught && isLetGo(*fish)) {
            won_ -= coinsFor(*fish);
        }
    }
    // A fish that has left the sea keeps what it was booked for: it has been paid, or is owed.
    caught_ = std::move(caught);
    lastFishes_ = std::move(fishes);
    lastFishCount_ = states.getTotalFishNum();
    lastSea_ = scene ? std::optional(states.getGameScene()) : std::nullopt;
}

// The sea takes its shells as it changes, and pays those that are caught: all that are left then, for the
// change waits until only shells remain. A net may have caught one in the same step, which was never seen
// caught; the count of fish caught tells how many there were.
void Account::bookShellsTakenByTheSea(const std::vector<Ref<DVNFishObj>>& fishes, int paid) {
    int bookedAndGone = 0;
    int unbookedShells = 0;
    for (const Ref<DVNFishObj>& fish : lastFishes_) {
        if (std::ranges::find(fishes, fish) != fishes.end()) continue;
        if (caught_.contains(fish.get())) {
            ++bookedAndGone;
        } else if (fish->getFishType() == FISH_SHELL) {
            ++unbookedShells;
        }
    }
    const int caughtUnseen = paid - bookedAndGone;
    if (caughtUnseen < 0 || caughtUnseen > unbookedShells) {
        throw Failure(
            format("as the sea changed, %d fish were paid where %d were caught and at most %d more "
                   "shells could have been",
                   paid, bookedAndGone, unbookedShells));
    }
    won_ += static_cast<std::int64_t>(caughtUnseen) * kFishCoins.at(FISH_SHELL - 1);
}

// A notice is the player's from the moment it is queued, and is paid at the tier that its achievement has
// then; so are those that a blast still open and the payments under way will queue.
void Account::lookAtNotices() {
    std::set<std::pair<const void*, int>> queued;
    owedForNotices_ = owedForBlast();
    for (const AchievementInfo& notice : WatchedGame::states().getAchNotifyList()) {
        queued.emplace(&notice, notice.code());
        owedForNotices_ += noticeCoins(notice.code());
    }
    for (const auto& [place, code] : notices_) {
        if (!queued.contains({place, code})) won_ += noticeCoins(static_cast<ACHIEVEMENT_CODES>(code));
    }
    notices_ = std::move(queued);
    owedForNotices_ += owedForCoinsEarned(owedForNotices_);
}

void Account::lookAtMission() {
    const float handedIn = missionsHandedIn();
    if (handedIn > missionsHandedIn_) won_ += MissionManager::getMissionInfo(lastMission_).reward;
    missionsHandedIn_ = handedIn;
    lastMission_ = WatchedGame::states().getCurMission();
}

void Account::lookAtWheel() {
    // The prize is paid as the wheel closes, so it is known only from an earlier look.
    const std::time_t day = WatchedGame::states().getLastBonusTime();
    if (day != lastWheelDay_ && prize_ && prize_->first == TURNTABLE_ITEM_FREE) {
        won_ += static_cast<int>(prize_->second);
    }
    lastWheelDay_ = day;

    const DVNTurntableScene* wheel = WatchedGame::find<DVNTurntableScene>();
    prize_.reset();
    if (wheel && wheel->prize()) prize_.emplace(wheel->prize()->type, wheel->prize()->value);
}

void Account::lookAtBonuses() {
    const Config& config = WatchedGame::config();
    const int money = WatchedGame::states().getMoney();
    const DVNPlayScene* scene = WatchedGame::playScene();

    // An absence is claimed, with or without coins, when the offline flag goes. Nothing else changes the
    // purse on the home screen; in play the bonus dialog opens for coins only, and only while no other
    // dialog is open.
    const bool isOffline = config.getIsOffline();
    const bool isClaimed = std::exchange(wasOffline_, isOffline) && !isOffline;
    const DVNBonusScene* dialog = WatchedGame::find<DVNBonusScene>();
    const int offlineBonus = !isClaimed ? 0 : !scene ? money - lastMoney_ : dialog ? dialog->amount() : 0;
    won_ += offlineBonus;

    // The countdown starts again when it runs out, and when the player is no longer poor; only the first
    // pays. It comes after the offline bonus in the same second, which often fills the purse to the limit. A
    // countdown that a save left nearly run out starts again for a player who came back rich.
    const int time = WatchedGame::states().getBonusTime();
    const int purseAtCountdown = isClaimed ? lastMoney_ + offlineBonus : money - config.getBonusMoney();
    const bool isCountdownPaid = scene && bonusTime_ <= 1 && time == config.getBonusInterval() &&
                                 lastMoney_ < config.getLowMoney() && purseAtCountdown < config.getLowMoney();
    if (isCountdownPaid) won_ += config.getBonusMoney();
    bonusTime_ = time;

    if (!isClaimed) return;
    const std::int64_t minutesAway = std::exchange(secondsAway_, 0) / 60;
    const std::int64_t earned = minutesAway / kMinutesPerOfflineCoin;
    const auto due = [earned](int purse) {
        return std::max<std::int64_t>(std::min<std::int64_t>(earned, kOfflineLimit - purse), 0);
    };
    // In play a shot or a catch may come first in the same step, and leave less room under the limit.
    const int otherwise = money - offlineBonus - (isCountdownPaid ? config.getBonusMoney() : 0);
    if ((!scene || otherwise == lastMoney_) && offlineBonus != due(lastMoney_)) {
        throw Failure(
            format("an offline bonus of %d coins was due after %lld minutes away with %d coins, and %d "
                   "were paid",
                   static_cast<int>(due(lastMoney_)), static_cast<long long>(minutesAway), lastMoney_,
                   offlineBonus));
    }
}

// The save made as the dialog opens must already know the cannon.
void Account::lookAtUnlock() {
    const bool seesUnlock = WatchedGame::find<DVNUnlockScene>() != nullptr;
    if (!std::exchange(sawUnlock_, seesUnlock) && seesUnlock) {
        const int saved = game_.saved()->getMaxGunLevel();
        if (saved != WatchedGame::states().getMaxGunLevel()) {
            throw Failure(format("cannon %d is announced while the save has %d",
                                 WatchedGame::states().getMaxGunLevel(), saved));
        }
    }
}

void Account::purchase(int coins) {
    if (!isOpen_) return;
    won_ += std::max(coins, 0);
    lastMoney_ = WatchedGame::states().getMoney();
}

void Account::departure() {
    departedAt_ = game_.now();
}

// A clock put back in the meantime gives that absence no time.
void Account::arrival() {
    secondsAway_ += std::max<std::time_t>(game_.now() - departedAt_, 0);
}

std::int64_t Account::expected() const {
    return start_ - spent_ + won_ + owedForNotices_;
}

void Account::check(const char* moment) {
    const int saved = game_.saved()->getMoney();
    if (saved != expected()) {
        throw Failure(
            format("%s, the save holds %d coins where %lld are the player's: %d to start with, %lld "
                   "spent, %lld won and %lld owed for notices",
                   moment, saved, static_cast<long long>(expected()), start_, static_cast<long long>(spent_),
                   static_cast<long long>(won_), static_cast<long long>(owedForNotices_)));
    }
}

}  // namespace dorvane::soak
