// Sound: one looping tune and any number of overlapping effects, named by their asset files.
#pragma once

#include <memory>
#include <string>

namespace engine {

// The base class is the silent device.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual void preloadMusic(const std::string& /*asset*/) {}
    // From its beginning, looping.
    virtual void playMusic(const std::string& /*asset*/) {}
    virtual void pauseMusic() {}
    virtual void resumeMusic() {}
    // The music fades out, and then lets go of its data.
    virtual void stopMusic() {}
    virtual void setMusicVolume(float /*volume*/) {}

    virtual void preloadEffect(const std::string& /*asset*/) {}
    virtual void playEffect(const std::string& /*asset*/) {}
    virtual void stopAllEffects() {}
    virtual void setEffectsVolume(float /*volume*/) {}

    // While the game is in the background the output mixes nothing, and so wakes nobody. What plays waits.
    virtual void pauseOutput() {}
    virtual void resumeOutput() {}
};

// The device in use; silent until a host sets another, and again once it sets null.
AudioDevice& audio();
void setAudioDevice(std::unique_ptr<AudioDevice> replacement);

// The machine's default output. Where there is none, this says so once and answers the silent device.
std::unique_ptr<AudioDevice> openSystemAudio();

}  // namespace engine
