// Small pieces of show that several things in the sea share.
#pragma once

#include <cstdint>
#include <string_view>

#include "Classes/playfield/PlayFieldHost.h"
#include "engine/scene/Action.h"
#include "engine/scene/ParticleSystem.h"

namespace dorvane {

// Where, and for how many frames, one kind of particle burst is played.
struct BurstSlot {
    ParticleManager& (PlayFieldHost::*pool)();
    std::uint16_t ticks;
    int zOrder;
};

// Does nothing without a host, or for settings that have no texture.
void playBurst(PlayFieldHost* host, const BurstSlot& slot, const ParticleSettings& settings, Node& layer);

// Shows the pictures 1 to `frames` of the key, and then the one that the sprite had before.
ActionPtr animateFrames(std::string_view key, int frames, float secondsPerFrame);

// For a blast, or a whale in the net.
void shakeDevice();

}  // namespace dorvane
