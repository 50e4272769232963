// A pool of particle emitters for short bursts. A burst takes a free emitter that is already in its place; in
// a full pool it takes over the one of its texture that is nearest to its end; only otherwise does the pool
// grow. Lifetimes are counted in ticks, one for each update().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/core/Prelude.h"
#include "engine/scene/ParticleSystem.h"

namespace dorvane {

// One emitter of a pool. It keeps the texture of its first burst.
class PsmUnit {
public:
    PsmUnit(Node& parent, int zOrder);
    ~PsmUnit();
    PsmUnit(const PsmUnit&) = delete;
    PsmUnit& operator=(const PsmUnit&) = delete;

    // With 70% of the template's particles, and never additive.
    void playParticleSystem(const ParticleSettings& burst, std::uint16_t ticks);
    void update(float dt);
    void stopPlay();
    void ChangePsBelong(Node& parent, int zOrder);

    const ParticleSystem& system() const { return *system_; }
    const Texture* texture() const { return system_->settings().texture.get(); }
    bool isStopped() const { return stopped_; }
    int ticksLeft() const { return lifetime_ - tickCount_; }

private:
    Ref<ParticleSystem> system_;
    int tickCount_ = 0;
    int lifetime_ = 0;
    bool stopped_ = true;
};

class ParticleManager {
public:
    static constexpr std::size_t kDefaultCapacity = 50;

    explicit ParticleManager(std::size_t size = kDefaultCapacity) : capacity(size) {}

    void playParticleSystem(const ParticleSettings& burst, std::uint16_t ticks, Node& parent, int zOrder);
    // Once a frame.
    void update(float dt);
    // Stops the unit of that texture with the fewest ticks left; null when no unit has the texture.
    PsmUnit* stopFarthestOne(const Texture* texture);
    void removeAllParticleSystem() { units_.clear(); }

    // Oldest first.
    const std::vector<std::unique_ptr<PsmUnit>>& units() const { return units_; }

    // From this size on, the pool grows only for a texture that it does not have yet.
    std::size_t capacity;

private:
    PsmUnit& unitFor(const Texture* texture, Node& parent, int zOrder);

    std::vector<std::unique_ptr<PsmUnit>> units_;
};

}  // namespace dorvane
