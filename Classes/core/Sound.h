// The music and the sound effects, by what they mean. The player's two switches are tested here, so callers
// simply play.
#pragma once

#include <string>
#include <string_view>

namespace dorvane {

class Sound {
public:
    // Preloads everything, so that no sound is late.
    Sound();

    void playSoundBackground();
    void pauseSoundBackground();
    void stopSoundBackground();
    // Whether the music was started and has not been paused or stopped since.
    bool isPlaySound() const { return musicStarted_; }

    void playEffectSound(const std::string& file);
    void stopSoundEffect();

    void playBtnClickSound();
    void playTimeTickSound();
    void playTimeOutSound();
    void playLaunchSound();
    void playNoMoneySound();
    void playFishNetSound();
    void playUseMissileSound();
    void playExplodeSound();
    void playGetCoinSound();
    void playBubbleSound();
    void playMermaidSound();
    void playGunFrameSound();
    void playAchievementSound();

private:
    void playEffectByKey(std::string_view key);

    bool musicStarted_ = false;
};

}  // namespace dorvane
