/*
 * Simulates and draws short-lived particles. restart() copies the settings, empties the system and
 * makes sure the timer runs; each tick then emits what is due, moves every particle and removes
 * those whose life is over. A particle draws its random values once, at birth, and draw() blends
 * between its start and end values by the share of life spent.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
constexpr Patch kUnitSquare{{-0.5F, -0.5F, 1, 1}, {0, 0, 1, 1}};

float pick(Varied<float> varied) {
    // One generator serves every system, and with its default seed it gives the same sequence in
    // each run.
    static std::minstd_rand generator;
    // A value of 10 with a variance of 3 gives 7 to 13.
    return varied.value + varied.variance * std::uniform_real_distribution<float>(-1, 1)(generator);
}

Point pick(Varied<Point> varied) {
    return {pick(Varied<float>{varied.value.x, varied.variance.x}),
            pick(Varied<float>{varied.value.y, varied.variance.y})};
}

// Makes a colour channel by channel from two others.
template <class Combine>
Color combine(Color first, Color second, Combine channel) {
    // Clamps before the cast, because converting a float outside the byte's range is undefined. A
    // channel of 250 varied by 20 stops at 255.
    const auto byte = [&](float a, float b) {
        return static_cast<std::uint8_t>(std::clamp(channel(a, b), 0.0F, 255.0F));
    };
    return {byte(first.r, second.r), byte(first.g, second.g), byte(first.b, second.b),
            byte(first.a, second.a)};
}

Color pick(VariedColor varied) {
    return combine(varied.value, varied.variance, [](float value, float variance) {
        return pick(Varied<float>{value, variance});
    });
}

Point heading(float degrees) {
    return {std::cos(degrees * kRadiansPerDegree), std::sin(degrees * kRadiansPerDegree)};
}

}  // namespace

void ParticleSystem::restart(const ParticleSettings& settings) {
    settings_ = settings;
    particles_.clear();
    // A negative count would turn into a huge unsigned size, so it reserves nothing instead.
    particles_.reserve(std::max(settings_.totalParticles, 0));
    emitting_ = true;
    elapsed_ = 0;
    due_ = 0;
    if (!timer_.isRunning()) timer_.start(this, kStepSeconds, [this](float /*seconds*/) { step(); });
}

void ParticleSystem::step() {
    if (emitting_) {
        // The fraction is carried over: at 1.5 particles a step, the steps emit 1, 2, 1, 2.
        due_ += settings_.emissionRate * kStepSeconds;
        while (due_ >= 1) {
            due_ -= 1;
            // A particle that is due while the system is full is lost, not put off, so no burst
            // follows when room appears.
            if (std::ssize(particles_) < settings_.totalParticles) emit();
        }
        elapsed_ += kStepSeconds;
        emitting_ = elapsed_ <= settings_.duration;
    }
    for (Particle& particle : particles_) move(particle);
    // Runs after the move, so a particle with a life of zero or less goes in the step that made
    // it, and draw() only divides by a life above zero.
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
}

void ParticleSystem::emit() {
    const Point direction = heading(pick(settings_.angle));
    particles_.push_back({
        .origin = pick(settings_.position),
        .offset = {},
        .velocity = direction * pick(settings_.speed),
        .radialAccel = pick(settings_.radialAccel),
        .tangentialAccel = pick(settings_.tangentialAccel),
        .age = 0,
        .life = pick(settings_.life),
        .startSize = std::max(0.0F, pick(settings_.startSize)),
        .endSize = std::max(0.0F, pick(settings_.endSize)),
        .startSpin = pick(settings_.startSpin),
        .endSpin = pick(settings_.endSpin),
        .startColor = pick(settings_.startColor),
        .endColor = pick(settings_.endColor),
    });
}

void ParticleSystem::move(Particle& particle) const {
    Point acceleration = settings_.gravity;
    // A new particle sits at its origin, where outward has no direction, so its first step feels
    // gravity alone.
    if (const float distance = std::hypot(particle.offset.x, particle.offset.y); distance > 0) {
        const Point outward = particle.offset * (1 / distance);
        acceleration +=
            outward * particle.radialAccel + Point{-outward.y, outward.x} * particle.tangentialAccel;
    }
    // Velocity changes first, and the offset then uses the new velocity; swapping the two would
    // alter every path.
    particle.velocity += acceleration * kStepSeconds;
    particle.offset += particle.velocity * kStepSeconds;
    particle.age += kStepSeconds;
}

void ParticleSystem::draw(DrawList& list, const Transform& toScreen) const {
    if (!settings_.texture) return;
    const Blend blend = settings_.additive ? Blend::Additive : Blend::Alpha;
    for (const Particle& particle : particles_) {
        // At age 0.5 of a life of 2, a quarter is done, so a size going from 40 to 20 stands at
        // 35.
        const auto now = [done = particle.age / particle.life](float start, float end) {
            return start + (end - start) * done;
        };
        // heading() turns anticlockwise, so the minus sign makes a positive spin clockwise. The
        // vector's length is the particle's size.
        const Point across =
            heading(-now(particle.startSpin, particle.endSpin)) * now(particle.startSize, particle.endSize);
        // The second axis is the first turned by a quarter, which keeps the picture square, and
        // the unit square is centred on zero, so it spins about its middle.
        const Transform place{across, {-across.y, across.x}, particle.origin + particle.offset};
        list.add(*settings_.texture, kUnitSquare, toScreen * place,
                 combine(particle.startColor, particle.endColor, now), blend);
    }
}

}  // namespace engine
