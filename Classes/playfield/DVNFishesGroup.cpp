/*
 * Prepares what the payouts and effects draw on, and takes new fish into the sea. The constructor
 * has the pictures looked up anew, sets the target and the texture name that all coins and score
 * labels share, and fills in the particle settings once as patterns for later bursts. Fish made
 * through addFish() join fishes_, the list that holds them for as long as they are in the sea.
 */
#include "Classes/playfield/DVNFishesGroup.h"

#include "Classes/core/Assets.h"
#include "Classes/core/GameApp.h"
#include "Classes/playfield/FishKinds.h"

namespace dorvane {
namespace {

// What all four effects share: particles that turn about once on their way.
ParticleSettings tumbling(std::string_view textureKey, int particles, float seconds, Color from, Color to) {
    return {.texture = assets::texture(textureKey),
            .totalParticles = particles,
            .duration = seconds,
            .emissionRate = static_cast<float>(particles),
            .startSpin = {0, 180},
            .endSpin = {360, 180},
            .startColor = {from},
            .endColor = {to}};
}

constexpr std::string_view kStarKey = "play_levelup_star";
constexpr Color kGold{255, 210, 0, 255};
constexpr Color kSilver{185, 211, 233, 255};
constexpr Color kPeach{255, 187, 142, 255};
constexpr Color kCream{255, 247, 212, 255};

}  // namespace

DVNFishesGroup::DVNFishesGroup()
    : config_(GameApp::shared().config()),
      states_(GameApp::shared().states()),
      screenCentre_(assets::position("common_screen_center")) {
    ReloadFishesTexture();
    // Both are static and so hold for every coin and label. A coin reads TakePos when its flight
    // begins; later changes do not turn one already flying.
    DVNCoinObj::TakePos = assets::position("playscene_frame_money");
    DVNScoreObj::texName = assets::name("play_fenshu");
    InitCoinsParticle();
    InitBubbleParticle();
    InitLevelUpParticle();
}

void DVNFishesGroup::InitCoinsParticle() {
    goldTrail_ = tumbling(kStarKey, 15, 0.3F, kGold, kWhite);
    // Only the spread of 45 matters to a coin's trail: stepFlight() replaces the angle itself with
    // the one opposite to the flight, and the position with the coin's.
    goldTrail_.angle = {0, 45};
    goldTrail_.speed = {200, 160};
    goldTrail_.life = {0.3F, 0.15F};
    goldTrail_.startSize = {12, 6};
    goldTrail_.endSize = {30, 12};

    // The copy has to follow all the gold settings. Only the start colour differs, and both trails
    // end in white.
    silverTrail_ = goldTrail_;
    silverTrail_.startColor.value = kSilver;
}

// A wall of bubbles that sweeps the sea from the right.
void DVNFishesGroup::InitBubbleParticle() {
    const float width = config_.getbackWidth();
    const float height = config_.getbackHeight();

    bubbleBurst_ = tumbling("effext_blisters_1", 100, 0.5F, kPeach, kCream);
    // The bubbles start around the right edge, from 20 units inside it to 80 beyond, and over a
    // band as tall as the background, centred at 0.4 of its height. Angle 180 sends them left.
    bubbleBurst_.position = {{width + 30, height * 0.8F * 0.5F}, {50, height * 0.5F}};
    bubbleBurst_.angle = {180, 30};
    bubbleBurst_.speed = {600, 200};
    bubbleBurst_.life = {3, 2};
    bubbleBurst_.startSize = {72, 12};
    bubbleBurst_.endSize = {144, 20};
}

void DVNFishesGroup::InitLevelUpParticle() {
    levelUpStars_ = tumbling(kStarKey, 15, 0.5F, kGold, kCream);
    // Only the spread is set, 51 units to either side and none up or down; the centre is left for
    // whoever plays the burst.
    levelUpStars_.position.variance = {51, 0};
    levelUpStars_.angle = {90, 30};
    levelUpStars_.speed = {270, 230};
    levelUpStars_.life = {0.4F, 0.2F};
    levelUpStars_.startSize = {12, 2};
    levelUpStars_.endSize = {42, 6};
}

void DVNFishesGroup::PauseGame() {
    if (missile_) missile_->sprite().pause();
}

void DVNFishesGroup::ResumeGame() {
    if (missile_) missile_->sprite().resume();
}

void DVNFishesGroup::ReloadFishesTexture() {
    FrameSet::reloadAll();
}

// This only makes the fish. It does not enter fishes_, which is left to addFish().
Ref<DVNFishObj> DVNFishesGroup::CreateFishByType(int kind, Node& layer) {
    return makeFish(kind, layer);
}

// The answer refers to the fish itself, not to its place in the list, so it stays valid when the
// list grows, but only while something still holds the fish. No path is given here; that takes a
// call to swimAlong().
DVNFishObj& DVNFishesGroup::addFish(int kind, int groupNo, Node& layer) {
    DVNFishObj& fish = *fishes_.emplace_back(CreateFishByType(kind, layer));
    fish.setGroupNo(groupNo);
    return fish;
}

// The layer and the list are both passed along, which is why no play layer has to be set first.
void DVNFishesGroup::AddShell(Point point, Node& layer) {
    addShell(point, layer, fishes_);
}

}  // namespace dorvane
