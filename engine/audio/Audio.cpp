/*
 * Holds the current audio device in a static that is never destroyed; null becomes the silent
 * device, so audio() always has one.
 */
#include "engine/audio/Audio.h"

namespace engine {
namespace {

std::unique_ptr<AudioDevice>& device() {
    static auto* current = new std::unique_ptr(std::make_unique<AudioDevice>());
    return *current;
}

}  // namespace

AudioDevice& audio() {
    return *device();
}

void setAudioDevice(std::unique_ptr<AudioDevice> replacement) {
    // The old device is destroyed here, so a reference kept from audio() ends with it.
    device() = replacement ? std::move(replacement) : std::make_unique<AudioDevice>();
}

}  // namespace engine
