// The sea's cycle, one step a second: random schools, a clear-up, a formation, a clear-up, and again.
#include <algorithm>
#include <array>
#include <span>

#include "Classes/core/GameApp.h"
#include "Classes/core/MyMath.h"
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/DVNFishesGroup.h"
#include "Classes/playfield/Effects.h"

namespace dorvane {
namespace {

struct Range {
    int from;
    int below;
};

struct SchoolOdds {
    int weight;  // how often a school is of this kind
    Range count;
    Range speed;
};

constexpr Range kAlone{1, 1};

// By kind, from 1. The gold whale swims only in a formation.
constexpr std::array<SchoolOdds, FISH_MERMAID> kSchools{{
    {40, {3, 7}, {60, 75}},  // nemo
    {40, {2, 6}, {61, 80}},  // clown
    {80, {1, 4}, {62, 80}},  // blue
    {40, {1, 5}, {39, 80}},  // gold
    {80, {1, 3}, {39, 80}},  // spine
    {30, kAlone, {40, 56}},  // turtle
    {40, kAlone, {40, 60}},  // lantern
    {30, kAlone, {44, 51}},  // cuttle
    {40, kAlone, {45, 51}},  // skate
    {10, kAlone, {22, 32}},  // whale
    {8, kAlone, {25, 40}},   // mermaid
}};

// After a change of mode the sea fills with this many schools of small fry first.
constexpr int kSmallFrySchools = 4;
// Every so many fish in the sea add a second to the wait for the next school.
constexpr int kFishPerSecondOfWait = 50;
constexpr int kFormationsPerSea = 3;

constexpr BurstSlot kClearUpSlot{&PlayFieldHost::bubblePool, 200, ZOrder::Bubbles};

int draw(Range range) {
    return range.from == range.below ? range.from : Config::getRandomNumber(range.from, range.below);
}

}  // namespace

int DVNFishesGroup::getFishTypeByRandom(int kinds) {
    const auto candidates = std::span(kSchools).first(std::clamp<int>(kinds, 1, kSchools.size()));
    int total = 0;
    for (const SchoolOdds& odds : candidates) total += odds.weight;

    int ticket = Config::getRandomNumber(0, total);
    int kind = FISH_NEMO;
    for (const SchoolOdds& odds : candidates) {
        ticket -= odds.weight;
        if (ticket < 0) break;
        ++kind;
    }
    return kind;
}

FishCreateInfo DVNFishesGroup::getFishCreateInfo(int kind) {
    const SchoolOdds& odds = kSchools[kind >= FISH_NEMO && kind <= FISH_MERMAID ? kind - FISH_NEMO : 0];
    return {.count = static_cast<std::int16_t>(draw(odds.count)),
            .speed = static_cast<float>(draw(odds.speed))};
}

void DVNFishesGroup::ChangeGroupMode(FISHES_GROUP_MODE mode) {
    states_.setGameMode(mode);
    states_.setSceneRunTime(0);
    spawnTick_ = 0;
    schoolCount_ = 0;
}

void DVNFishesGroup::AddFishes(Node& layer) {
    const auto mode = static_cast<FISHES_GROUP_MODE>(states_.getGameMode());
    if (mode == GROUP_MODE_CLEAR_UP) {
        stepClearUp();
    } else if (mode >= GROUP_MODE_FIRST_FORMATION && mode <= GROUP_MODE_LAST_FORMATION) {
        launchFormation(mode, layer);
        // This clear-up hurries nobody: it only waits until the formation has crossed.
        ChangeGroupMode(GROUP_MODE_CLEAR_UP);
        states_.setSpecialMode(false);
    } else {
        stepNormalMode(layer);
    }
}

void DVNFishesGroup::stepNormalMode(Node& layer) {
    // The run time counts schools, not seconds.
    if (states_.getSceneRunTime() > config_.getSceneSwitchTime()) {
        startClearUp();
        return;
    }
    if (std::ssize(fishes_) > config_.getFishNumMax()) return;
    if (spawnTick_++ < spawnInterval_) return;

    const int kind = getFishTypeByRandom(++schoolCount_ <= kSmallFrySchools ? FISH_SPINE : FISH_MERMAID);
    addSchool(kind, getFishCreateInfo(kind), curGroupNoNum++, layer, fishes_);

    spawnInterval_ = static_cast<int>(fishes_.size()) / kFishPerSecondOfWait + 1;
    spawnTick_ = 0;
    states_.setSceneRunTime(states_.getSceneRunTime() + 1);
}

void DVNFishesGroup::startClearUp() {
    ChangeGroupMode(GROUP_MODE_CLEAR_UP);
    states_.setSpecialMode(true);
    for (const auto& fish : fishes_) fish->ClearUp(config_.getClearUpSpeedRatio());
    GameApp::shared().sound().playBubbleSound();
    playBurst(playScene_, kClearUpSlot, bubbleBurst_, *playLayer_);
}

void DVNFishesGroup::stepClearUp() {
    // Whatever never leaves is taken out, one a step, so that the cycle cannot stall.
    if (static_cast<float>(spawnTick_++) > config_.getClearUpMaxTime() && !fishes_.empty()) {
        payIfOwed(*fishes_.front());
        fishes_.erase(fishes_.begin());
        return;
    }
    if (!std::ranges::all_of(fishes_, [](const auto& fish) { return fish->getFishType() == FISH_SHELL; }))
        return;

    if (!states_.getSpecialMode()) {
        ChangeGroupMode(GROUP_MODE_NORMAL);
        return;
    }
    advanceSea();
    ChangeGroupMode(static_cast<FISHES_GROUP_MODE>(
        Config::getRandomNumber(GROUP_MODE_FIRST_FORMATION, GROUP_MODE_LAST_FORMATION + 1)));
}

// Counts the coming formation, and changes the sea when that is due.
void DVNFishesGroup::advanceSea() {
    const int formations = saturatingAdd(states_.getPlayedSceneCount(), 1);
    states_.setPlayedSceneCount(formations);

    const auto sea = static_cast<GAME_SCENE_TYPE>(formations / kFormationsPerSea % kSeaCount);
    if (sea == states_.getGameScene() || !playScene_) return;
    // The shells go with the sea floor that they lie on.
    for (const auto& shell : fishes_) payIfOwed(*shell);
    fishes_.clear();
    playScene_->setGameScene(sea);
    states_.setGameScene(sea);
}

}  // namespace dorvane
