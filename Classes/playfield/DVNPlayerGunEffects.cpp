// The cannon's particles: the trail behind a bullet, the burst of an opening net, and the no-money bubbles.
#include <array>

#include "Classes/core/Assets.h"
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/DVNPlayerGun.h"
#include "Classes/playfield/Effects.h"
#include "Classes/playfield/Heading.h"

namespace dorvane {
namespace {

// The trail and the net's burst draw on the same pool, the bubbles on another.
constexpr BurstSlot kTrailSlot{&PlayFieldHost::shotPool, 50, ZOrder::BulletTrail};
constexpr BurstSlot kNetSlot{&PlayFieldHost::shotPool, 50, ZOrder::NetBurst};
constexpr BurstSlot kBubbleSlot{&PlayFieldHost::bubblePool, 50, ZOrder::Bubbles};

constexpr float kTrailSpread = 20;
// A middle value of 180, give or take 180, covers the whole circle.
constexpr Varied<float> kAllAround{180, 180};

// What changes with the cannon's level, one row for each at index level - 1. The table's length
// comes from kGunLevels, so raising that without adding a row would still compile and leave the
// new level with default values.
struct LevelSparks {
    Color color;
    float trailSpeed;
    float trailLifeVariance;
    Varied<float> netSpeed;
    Varied<float> netLife;
    float endSizeVariance;
};

// clang-format off
constexpr std::array<LevelSparks, kGunLevels> kSparks{{
    // colour              trail       net speed   net life      end size
    {{ 90, 238, 189, 255}, 150, 0.0F,  {100, 60}, {0.4F,  0.2F},  3},
    {{ 98, 200, 255, 255}, 160, 0.3F,  {120, 60}, {0.4F,  0.25F}, 5},
    {{137, 170, 255, 255}, 170, 0.3F,  {170, 80}, {0.4F,  0.25F}, 5},
    {{169, 150, 255, 255}, 180, 0.3F,  {180, 80}, {0.4F,  0.25F}, 5},
    {{215,  83, 255, 255}, 180, 0.3F,  {180, 80}, {0.4F,  0.25F}, 5},
    {{255,  78, 144, 255}, 180, 0.3F,  {180, 80}, {0.4F,  0.25F}, 5},
    {{255, 104,  62, 255}, 180, 0.3F,  {180, 80}, {0.4F,  0.25F}, 5},
    {{254, 150,  49, 255}, 180, 0.3F,  {180, 80}, {0.4F,  0.25F}, 5},
    {{255, 187,  42, 255}, 180, 0.3F,  {180, 80}, {0.45F, 0.25F}, 5},
    {{253, 235,  69, 255}, 180, 0.3F,  {180, 80}, {0.5F,  0.3F},  5},
}};
// clang-format on

// What the trail and the net's burst have in common.
ParticleSettings sparks(const LevelSparks& level, std::string_view textureKey, int particles, float seconds) {
    // One number is both the particle limit and the emission rate, 15 for the trail and 20 for the
    // net, so changing it moves both. The sparks start in the level's colour and end white and
    // larger.
    return {.texture = assets::texture(textureKey),
            .totalParticles = particles,
            .duration = seconds,
            .emissionRate = static_cast<float>(particles),
            .startColor = {level.color},
            .endColor = {kWhite},
            .startSize = {4, 2},
            .endSize = {12, level.endSizeVariance}};
}

}  // namespace

// Relies on level_ being 1 to 10, which mount sees to for net cannons. The launcher skips this
// step, so bullets still in flight keep the sparks of the last net cannon. Both settings are
// rebuilt whole, and the positions are filled in burst by burst.
void DVNPlayerGun::tuneEffects() {
    const LevelSparks& level = kSparks[level_ - 1];

    trail_ = sparks(level, "effext_bullet", 15, 0.4F);
    trail_.speed = {level.trailSpeed, 120};
    trail_.life = {0.5F, level.trailLifeVariance};

    netBurst_ = sparks(level, "effext_net", 20, 1.2F);
    netBurst_.angle = kAllAround;
    netBurst_.speed = level.netSpeed;
    netBurst_.life = level.netLife;
}

// The bubbles do not depend on the level, so the constructor sets them up once. Position and angle
// are first values that StartParticle replaces before playing. With 20 particles the emission rate
// is 40.
void DVNPlayerGun::InitParticleSys(int particles) {
    constexpr VariedColor kNearlyWhite{kWhite, {1, 1, 1, 1}};
    bubbles_ = {.texture = assets::texture("effext_blisters"),
                .totalParticles = particles,
                .duration = 0.5F,
                .emissionRate = static_cast<float>(2 * particles),
                .position = {pivot_},
                .angle = {0, 15},
                .speed = {300, 240},
                .life = {0.6F, 0.4F},
                .startColor = kNearlyWhite,
                .endColor = kNearlyWhite,
                .startSize = {2, 1},
                .endSize = {7, 3}};
}

// The position is all that differs from burst to burst, since the sparks fly in every direction.
void DVNPlayerGun::addNetEffect(Point position) {
    netBurst_.position.value = position;
    playBurst(playScene_, kNetSlot, netBurst_, playLayer_);
}

void DVNPlayerGun::addMoveEffect(Point position, float angle) {
    trail_.position.value = position;
    // Sparks go back along the bullet's path, up to 20 degrees to either side.
    trail_.angle = {oppositeHeading(angle), kTrailSpread};
    playBurst(playScene_, kTrailSlot, trail_, playLayer_);
}

void DVNPlayerGun::StartParticle() {
    bubbles_.position.value = muzzle();
    // Replaces the middle angle alone; the spread of 15 from InitParticleSys stays.
    bubbles_.angle.value = angle_;
    playBurst(playScene_, kBubbleSlot, bubbles_, playLayer_);
}

}  // namespace dorvane
