#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/OggFile.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

void fillBuffer(ALuint buffer, const OggFile& file, const std::vector<char>& samples) {
    alBufferData(buffer, file.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size()), file.rate());
}

ALint sourceValue(ALuint source, ALenum which) {
    ALint value = 0;
    alGetSourcei(source, which, &value);
    return value;
}

// The tune, decoded a little ahead on a thread of its own, so that loading a scene never makes it stutter.
class MusicStream {
public:
    // Throws std::system_error, and leaves nothing playing, when the system refuses the thread.
    MusicStream(std::unique_ptr<OggFile> file, float volume) : file_(std::move(file)) {
        alGenSources(1, &source_);
        alGenBuffers(kBuffers, buffers_.data());
        setVolume(volume);
        for (const ALuint buffer : buffers_) queue(buffer);
        alSourcePlay(source_);
        try {
            feeder_ = std::thread([this] { feed(); });
        } catch (const std::system_error&) {
            release();
            throw;
        }
    }
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;
    ~MusicStream() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        feeder_.join();
        release();
    }

    void setVolume(float volume) const { alSourcef(source_, AL_GAIN, volume); }

    void setPaused(bool paused) {
        const std::lock_guard lock(mutex_);
        paused_ = paused;
        if (paused) {
            alSourcePause(source_);
        } else {
            keepPlaying();
        }
    }

private:
    static constexpr int kBuffers = 4;
    static constexpr std::size_t kBufferBytes = 32768;  // about 0.2 s of stereo
    static constexpr std::chrono::milliseconds kFeedInterval{80};

    void queue(ALuint buffer) {
        fillBuffer(buffer, *file_, file_->readLooping(kBufferBytes));
        alSourceQueueBuffers(source_, 1, &buffer);
    }

    void keepPlaying() {
        for (ALint spent = sourceValue(source_, AL_BUFFERS_PROCESSED); spent > 0; --spent) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            queue(buffer);
        }
        if (sourceValue(source_, AL_SOURCE_STATE) != AL_PLAYING) alSourcePlay(source_);
    }

    void release() {
        alDeleteSources(1, &source_);
        alDeleteBuffers(kBuffers, buffers_.data());
    }

    void feed() {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, kFeedInterval, [this] { return stopping_; })) {
            if (!paused_) keepPlaying();
        }
    }

    std::unique_ptr<OggFile> file_;
    ALuint source_ = 0;
    std::array<ALuint, kBuffers> buffers_{};
    std::mutex mutex_;
    bool paused_ = false;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::thread feeder_;
};

class OpenAlDevice final : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alcMakeContextCurrent(context_);
        alGenSources(kVoices, voices_.data());
        if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE) {
            pauseDevice_ =
                reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
            resumeDevice_ =
                reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
        }
    }
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;
    ~OpenAlDevice() override {
        music_.reset();
        alDeleteSources(kVoices, voices_.data());
        for (const auto& [asset, buffer] : effects_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    // The tune is streamed, so there is nothing to keep; a broken file is reported now all the same.
    void preloadMusic(const std::string& asset) override { OggFile::open(asset); }

    void playMusic(const std::string& asset) override {
        music_.reset();
        auto file = OggFile::open(asset);
        if (!file) return;
        try {
            music_ = std::make_unique<MusicStream>(std::move(file), musicVolume_);
        } catch (const std::system_error&) {
            log(LogLevel::Warning, "no thread for the music: playing without it");
        }
    }
    void pauseMusic() override {
        if (music_) music_->setPaused(true);
    }
    void resumeMusic() override {
        if (music_) music_->setPaused(false);
    }
    void stopMusic() override { music_.reset(); }
    void setMusicVolume(float volume) override {
        musicVolume_ = volume;
        if (music_) music_->setVolume(volume);
    }

    // Decoding every effect would hold up the launch, so each is decoded on a thread of its own, and its
    // first play waits for it if need be. A broken file is reported at once all the same.
    void preloadEffect(const std::string& asset) override {
        if (effects_.contains(asset) || decoding_.contains(asset)) return;
        const std::shared_ptr<OggFile> file = OggFile::open(asset);
        if (!file) {
            effects_.emplace(asset, AL_NONE);
            return;
        }
        // Given both, a library that cannot start the thread leaves the decoding to the first play, with
        // its own copy of the file.
        auto decoded = std::async(std::launch::async | std::launch::deferred, decode, file);
        if (decoded.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) {
            static std::once_flag once;
            std::call_once(once, [] {
                log(LogLevel::Warning,
                    "no thread to decode sound effects ahead: each is decoded at its first play");
            });
        }
        decoding_.emplace(asset, std::move(decoded));
    }

    void playEffect(const std::string& asset) override {
        const ALuint buffer = effect(asset);
        if (buffer == AL_NONE) return;
        const ALuint voice = takeVoice();
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(voice);
    }
    void stopAllEffects() override { alSourceStopv(kVoices, voices_.data()); }
    void setEffectsVolume(float volume) override {
        for (const ALuint voice : voices_) alSourcef(voice, AL_GAIN, volume);
    }

    // Without the extension the mixer runs on, as it always did.
    void pauseOutput() override {
        if (pauseDevice_ && resumeDevice_) pauseDevice_(device_);
    }
    void resumeOutput() override {
        if (pauseDevice_ && resumeDevice_) resumeDevice_(device_);
    }

private:
    static constexpr int kVoices = 24;

    struct Decoded {
        std::shared_ptr<OggFile> file;
        std::vector<char> samples;
    };

    static Decoded decode(std::shared_ptr<OggFile> file) {
        std::vector<char> samples = file->readAll();
        return {std::move(file), std::move(samples)};
    }

    ALuint effect(const std::string& asset) {
        preloadEffect(asset);
        if (const auto pending = decoding_.find(asset); pending != decoding_.end()) {
            const Decoded sound = pending->second.get();
            decoding_.erase(pending);
            ALuint& buffer = effects_[asset];
            alGenBuffers(1, &buffer);
            fillBuffer(buffer, *sound.file, sound.samples);
        }
        return effects_.at(asset);
    }

    // A silent voice, or else the one that has sounded longest. The voices stay in the order of their use.
    ALuint takeVoice() {
        auto* voice = std::ranges::find_if(
            voices_, [](ALuint source) { return sourceValue(source, AL_SOURCE_STATE) != AL_PLAYING; });
        if (voice == voices_.end()) voice = voices_.begin();
        std::rotate(voice, voice + 1, voices_.end());
        return voices_.back();
    }

    ALCdevice* device_;
    ALCcontext* context_;
    LPALCDEVICEPAUSESOFT pauseDevice_ = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice_ = nullptr;
    std::array<ALuint, kVoices> voices_{};
    std::map<std::string, ALuint> effects_;
    std::map<std::string, std::future<Decoded>> decoding_;
    std::unique_ptr<MusicStream> music_;
    float musicVolume_ = 1;
};

// The sound drivers that OpenAL tries print a screenful when there is no card; one line of ours says it.
ALCdevice* openDeviceQuietly() {
    const int console = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (console >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    dup2(console, STDERR_FILENO);
    close(console);
    close(nowhere);
    return device;
}

}  // namespace

std::unique_ptr<AudioDevice> openSystemAudio() {
    if (ALCdevice* device = openDeviceQuietly()) {
        if (ALCcontext* context = alcCreateContext(device, nullptr)) {
            return std::make_unique<OpenAlDevice>(device, context);
        }
        alcCloseDevice(device);
    }
    log(LogLevel::Warning, "no sound device: playing without sound");
    return std::make_unique<AudioDevice>();
}

}  // namespace engine
