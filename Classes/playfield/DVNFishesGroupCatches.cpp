// The sea's frame: everything moves, shots meet fish, and nets and the blast take their catch.
#include <bitset>

#include "Classes/core/AchievementManager.h"
#include "Classes/core/MissionManager.h"
#include "Classes/playfield/DVNFishesGroup.h"
#include "Classes/playfield/DVNPlayerGun.h"
#include "Classes/playfield/Effects.h"
#include "Classes/playfield/FishKinds.h"
#include "Classes/playfield/StepList.h"

namespace dorvane {
namespace {

// What a net must bring in to keep the streak going.
constexpr int kGoodNetScore = 5;

// What one net has taken.
struct Haul {
    int fish = 0;
    int score = 0;
    // The kind number is the bit's index, so no kind may be numbered above FISH_SHELL: set()
    // throws on an index past the end. Repeats change nothing, so three fish of one kind and one
    // of another count as 2.
    std::bitset<FISH_SHELL + 1> kinds;

    void add(const DVNFishObj& caught) {
        ++fish;
        score += caught.getScore();
        kinds.set(caught.getFishType());
    }
};

// Changes the state but pays nothing. The coins come later, when stepFishes finds the fish dead
// with Caught as its end reason.
void capture(DVNFishObj& fish) {
    const int type = fish.getFishType();
    if (type == FISH_WHALE || type == FISH_GOLD_WHALE) shakeDevice();
    fish.ChangeState(type == FISH_MERMAID ? FISH_STATE_MERMAID_CAUGHT : FISH_STATE_CAUGHT);
}

bool isInNetsReach(const DVNFishObj& fish) {
    return fish.state() == FISH_STATE_SWIM || fish.state() == FISH_STATE_STRUGGLE;
}

// The blast also takes a hiding turtle and a fish that is only just arriving, but no closed shell.
bool isInBlastsReach(const DVNFishObj& fish) {
    if (fish.getFishType() == FISH_SHELL) return fish.state() == FISH_STATE_STRUGGLE;
    return !fish.isReleased() && (isInNetsReach(fish) || fish.state() == FISH_STATE_ENTER);
}

}  // namespace

// When stepFishes stops early, the banner waits a frame too. The banner's step may add a net to
// bullets_ and walk fishes_, which has to happen outside the loops that run over them.
void DVNFishesGroup::update(float dt) {
    stepUntilFinished(coins_, dt);
    stepUntilFinished(scoreLabels_, dt);
    if (stepFishes(dt)) stepBanner();
}

// Ends the walk at once, with false, when the mermaid's scene opens or a dead fish is retired. The
// iterator is not used again after retireDead, and two dead fish take two frames to clear.
bool DVNFishesGroup::stepFishes(float dt) {
    for (auto entry = fishes_.begin(); entry != fishes_.end(); ++entry) {
        DVNFishObj& fish = **entry;
        if (offerMermaid(fish)) return false;
        if (fish.state() == FISH_STATE_DEAD) {
            if (fish.endReason() == DVNFishObj::EndReason::Caught) payFor(fish);
            retireDead(entry, fishes_);
            return false;
        }

        fish.update(dt);
        // Leans on the order of the enum: a state placed before FISH_STATE_CAUGHT goes on to the
        // hit tests, one placed after it does not.
        if (fish.state() >= FISH_STATE_CAUGHT) continue;
        testShots(fish);
        testBlast(fish);
    }
    return true;
}

bool DVNFishesGroup::offerMermaid(DVNFishObj& fish) {
    if (fish.state() != FISH_STATE_MERMAID_WAIT || !playScene_ || playScene_->isPopupOpen()) return false;

    auto* mermaid = dynamic_cast<DVNFishMermaid*>(&fish);
    if (mermaid) playScene_->popupMermaidScene(mermaid);
    return mermaid != nullptr;
}

void DVNFishesGroup::testShots(const DVNFishObj& fish) {
    for (const Ref<DVNBulletObj>& shot : *bullets_) {
        // BulletExplode moves the shot on to BULLET_STATE_OPEN, so this test keeps the next fish
        // from opening the same net again.
        if (shot->state() != BULLET_STATE_FLY) continue;
        if (fish.MyCollision(shot->getCollisionRC(), shot->getCollisionRadius()) > 0)
            BulletExplode(shot.get());
    }
}

// Runs in every frame of the explosion. A captured fish has left the states in reach, so its score
// is added once, and a fish that a net took just before is passed over.
void DVNFishesGroup::testBlast(DVNFishObj& fish) {
    if (!missile_ || missile_->state() != BULLET_STATE_OPEN || !isInBlastsReach(fish)) return;
    if (fish.MyCollision(missile_->getCollisionRC(), missile_->getNetRadius()) <= 0) return;

    capture(fish);
    missile_->setScoreNum(missile_->getScoreNum() + fish.getScore());
}

void DVNFishesGroup::BulletExplode(DVNBulletObj* shot) {
    shot->ChangeState(BULLET_STATE_OPEN);
    MissionManager::updateMission(MISSION_OPEN_NETS, 1);

    Haul haul;
    for (const Ref<DVNFishObj>& fish : fishes_) {
        const float hit =
            isInNetsReach(*fish) ? fish->MyCollision(shot->getCollisionRC(), shot->getNetRadius()) : 0;
        if (hit <= 0) continue;

        if (!fish->CanBeCought(hit, shot->level())) {
            if (fish->getFishType() != FISH_SHELL) fish->IsStruggle();
            continue;
        }
        // A fish that the net could hold clears the miss count, even a released one, which then
        // stays out of the haul.
        if (gun_) gun_->setComboMissCount(0);
        if (fish->isReleased()) continue;
        capture(*fish);
        haul.add(*fish);
    }

    if (haul.fish > 0) {
        reportAchievement(ACHIEVEMENT_FISH_IN_NET, haul.fish);
        reportAchievement(ACHIEVEMENT_KINDS_IN_NET, static_cast<int>(haul.kinds.count()));
    }
    // Nets worth 7, 5 and 4 in turn take the streak from 0 to 1, to 2 and back to 0. An empty net
    // resets it as well.
    netStreak_ = haul.score >= kGoodNetScore ? netStreak_ + 1 : 0;
    if (netStreak_ > 0) reportAchievement(ACHIEVEMENT_CATCH_STREAK, netStreak_);
}

}  // namespace dorvane
