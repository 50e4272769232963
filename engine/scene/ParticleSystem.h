// Sparks and bubbles: an emitter of square particles that fly under gravity. It runs by itself while it is
// on the stage, and draws from a random generator of its own, so effects never change the course of a game.
#pragma once

#include <vector>

#include "engine/assets/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// Each particle takes the value plus or minus up to the variance.
template <class T>
struct Varied {
    T value{};
    T variance{};
};

struct VariedColor {
    Color value = kWhite;
    Color variance{0, 0, 0, 0};
};

// Design units, seconds and degrees.
struct ParticleSettings {
    Ref<Texture> texture{};
    int totalParticles = 0;  // alive at one time, at most
    float duration = 0;      // of the emission
    float emissionRate = 0;  // particles a second
    Varied<Point> position{};
    Point gravity{};
    Varied<float> angle{};  // counter-clockwise from +x
    Varied<float> speed{};
    Varied<float> life{};
    Varied<float> radialAccel{};
    Varied<float> tangentialAccel{};
    Varied<float> startSpin{};
    Varied<float> endSpin{};
    VariedColor startColor{};
    VariedColor endColor{};
    Varied<float> startSize{};
    Varied<float> endSize{};
    bool additive = false;
};

class ParticleSystem : public Node {
public:
    // Forgets the particles in flight and emits anew.
    void restart(const ParticleSettings& settings);
    // The particles in flight live on.
    void stopEmitting() { emitting_ = false; }

    const ParticleSettings& settings() const { return settings_; }
    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return particles_.size(); }

private:
    struct Particle {
        Point origin;
        Point offset;
        Point velocity;
        float radialAccel;
        float tangentialAccel;
        float age;
        float life;
        float startSize, endSize;
        float startSpin, endSpin;
        Color startColor, endColor;
    };

    void draw(DrawList& list, const Transform& toScreen) const override;
    void step();
    void emit();
    void move(Particle& particle) const;

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    Timer timer_;
    bool emitting_ = false;
    float elapsed_ = 0;
    float due_ = 0;  // particles owed by the emission rate
};

}  // namespace engine
