/*
 * Passes shared effects on to the particle pools, the action system and the game's shake, keeping
 * no state of its own.
 */
#include "Classes/playfield/Effects.h"

#include <utility>

#include "Classes/core/GameApp.h"
#include "Classes/core/ParticleManager.h"
#include "Classes/core/ResourceManager.h"

namespace dorvane {

// The slot names its pool by a pointer to a host's method, so the host has to be tested before the
// call.
void playBurst(PlayFieldHost* host, const BurstSlot& slot, const ParticleSettings& settings, Node& layer) {
    if (host && settings.texture)
        (host->*slot.pool)().playParticleSystem(settings, slot.ticks, layer, slot.zOrder);
}

ActionPtr animateFrames(std::string_view key, int frames, float secondsPerFrame) {
    Animation animation = ResourceManager::getAnimationFrames(key, 1, frames);
    animation.delay = secondsPerFrame;
    animation.restoreFrame = true;
    return action::animate(std::move(animation));
}

void shakeDevice() {
    constexpr float kSeconds = 0.5F;
    constexpr float kStrength = 1;
    GameApp::shared().playShakeEffect(kSeconds, kStrength);
}

}  // namespace dorvane
