/*
 * Turns game events into resource keys, the keys into file names, and hands those to the engine's
 * audio. Effects run through playEffectByKey() and playEffectSound(), which reads the sound switch
 * at every call, while the music reads its own switch only when it is started. musicStarted_
 * records what was asked for here and is not read back from the engine.
 */
#include "Classes/core/Sound.h"

#include <array>

#include "Classes/core/Assets.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/ResourceManager.h"
#include "engine/audio/Audio.h"

namespace dorvane {
namespace {

// These are keys for ResourceManager and not file names.
constexpr const char* kMusic = "sound_back";

constexpr const char* kButton = "sound_button";
constexpr const char* kTimeTick = "sound_daojishi";
constexpr const char* kLaunch = "sound_fashe";
constexpr const char* kFishNet = "sound_fishnet";
constexpr const char* kGetCoin = "sound_huodejinbi";
constexpr const char* kExplode = "sound_jiguangpao";
constexpr const char* kNoMoney = "sound_jinbidie";
constexpr const char* kUseMissile = "sound_lodjg";
constexpr const char* kMermaid = "sound_meirenyu";
constexpr const char* kGunFrame = "sound_paojiamusic";
constexpr const char* kBubble = "sound_shuipao";
constexpr const char* kTimeOut = "sound_timeout";
constexpr const char* kAchievement = "sound_achievement";

// The constructor preloads from this list, so a new effect key has to be added here too.
constexpr std::array kEffects{kButton,     kTimeTick, kLaunch,   kFishNet, kGetCoin, kExplode,    kNoMoney,
                              kUseMissile, kMermaid,  kGunFrame, kBubble,  kTimeOut, kAchievement};

}  // namespace

// The switches are not read here, so sounds that the player turns on later are loaded as well.
Sound::Sound() {
    audio().setMusicVolume(1);
    audio().setEffectsVolume(1);
    audio().preloadMusic(assets::name(kMusic));
    for (const char* key : kEffects) audio().preloadEffect(assets::name(key));
}

void Sound::playSoundBackground() {
    // With the music switched off, musicStarted_ keeps its value.
    if (!GameApp::shared().getIsMusicOn()) return;
    audio().playMusic(assets::name(kMusic));
    musicStarted_ = true;
}

void Sound::pauseSoundBackground() {
    audio().pauseMusic();
    // A pause clears the flag like a stop, and playSoundBackground() then calls playMusic() again.
    musicStarted_ = false;
}

void Sound::stopSoundBackground() {
    audio().stopMusic();
    musicStarted_ = false;
}

void Sound::playEffectSound(const std::string& file) {
    if (GameApp::shared().getIsSoundOn()) audio().playEffect(file);
}

// Effects play in the middle of a frame, so the file's name is borrowed and not copied.
void Sound::playEffectByKey(std::string_view key) {
    const std::string* file = ResourceManager::defaultResourceManager().getResourceName(key);
    // An unknown key has been reported by now and simply stays silent.
    if (file != nullptr) playEffectSound(*file);
}

void Sound::stopSoundEffect() {
    audio().stopAllEffects();
}

void Sound::playBtnClickSound() {
    playEffectByKey(kButton);
}

void Sound::playTimeTickSound() {
    playEffectByKey(kTimeTick);
}

void Sound::playLaunchSound() {
    playEffectByKey(kLaunch);
}

void Sound::playFishNetSound() {
    playEffectByKey(kFishNet);
}

void Sound::playGetCoinSound() {
    playEffectByKey(kGetCoin);
}

void Sound::playExplodeSound() {
    playEffectByKey(kExplode);
}

void Sound::playNoMoneySound() {
    playEffectByKey(kNoMoney);
}

void Sound::playUseMissileSound() {
    playEffectByKey(kUseMissile);
}

void Sound::playMermaidSound() {
    playEffectByKey(kMermaid);
}

void Sound::playGunFrameSound() {
    playEffectByKey(kGunFrame);
}

void Sound::playBubbleSound() {
    playEffectByKey(kBubble);
}

void Sound::playTimeOutSound() {
    playEffectByKey(kTimeOut);
}

void Sound::playAchievementSound() {
    playEffectByKey(kAchievement);
}

}  // namespace dorvane
