/*
 * Plays particle bursts on a pool of reusable units. playParticleSystem gets a unit from unitFor
 * and starts the burst on it; each update then counts one tick, and the unit stops emitting when
 * its ticks are used up. A stopped unit stays in the pool for a later burst with the same texture.
 */
#include "Classes/core/ParticleManager.h"

namespace dorvane {
namespace {

constexpr float kShareOfParticles = 0.7F;

}  // namespace

PsmUnit::PsmUnit(Node& parent, int zOrder) : system_(make<ParticleSystem>()) {
    ChangePsBelong(parent, zOrder);
}

PsmUnit::~PsmUnit() {
    stopPlay();
    system_->removeFromParent(Cleanup::No);
}

void PsmUnit::playParticleSystem(const ParticleSettings& burst, std::uint16_t ticks) {
    tickCount_ = 0;
    lifetime_ = ticks;

    ParticleSettings settings = burst;
    // The product is cut to a whole number: 25 particles become 17, and a single one becomes none.
    settings.totalParticles = static_cast<int>(static_cast<float>(burst.totalParticles) * kShareOfParticles);
    if (texture() != nullptr) settings.texture = system_->settings().texture;
    settings.additive = false;
    system_->restart(settings);
    stopped_ = false;
}

void PsmUnit::update(float /*dt*/) {
    // The count is compared before it is raised: with 3 ticks, three updates pass and the fourth
    // stops the burst.
    if (!stopped_ && tickCount_++ >= lifetime_) stopPlay();
}

void PsmUnit::stopPlay() {
    stopped_ = true;
    tickCount_ = 0;
    lifetime_ = 0;
    system_->stopEmitting();
}

void PsmUnit::ChangePsBelong(Node& parent, int zOrder) {
    system_->removeFromParent(Cleanup::No);
    system_->stopEmitting();
    parent.addChild(system_, zOrder);
}

void ParticleManager::playParticleSystem(const ParticleSettings& burst, std::uint16_t ticks, Node& parent,
                                         int zOrder) {
    unitFor(burst.texture.get(), parent, zOrder).playParticleSystem(burst, ticks);
}

PsmUnit& ParticleManager::unitFor(const Texture* texture, Node& parent, int zOrder) {
    for (const auto& unit : units_) {
        const bool inPlace = unit->system().parent() == &parent && unit->system().zOrder() == zOrder;
        if (inPlace && unit->texture() == texture && unit->isStopped()) return *unit;
    }
    // The capacity is not a hard limit. If no unit has this texture, there is none to take over,
    // and the pool grows.
    if (PsmUnit* stolen = units_.size() >= capacity ? stopFarthestOne(texture) : nullptr) {
        stolen->ChangePsBelong(parent, zOrder);
        return *stolen;
    }
    return *units_.emplace_back(std::make_unique<PsmUnit>(parent, zOrder));
}

void ParticleManager::update(float dt) {
    for (const auto& unit : units_) unit->update(dt);
}

PsmUnit* ParticleManager::stopFarthestOne(const Texture* texture) {
    PsmUnit* farthest = nullptr;
    for (const auto& unit : units_) {
        if (unit->texture() != texture) continue;
        // The burst nearest its end is cut short; among equals the earliest in the list is taken.
        if (farthest == nullptr || unit->ticksLeft() < farthest->ticksLeft()) farthest = unit.get();
    }
    if (farthest != nullptr) farthest->stopPlay();
    return farthest;
}

}  // namespace dorvane
