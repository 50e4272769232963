#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <system_error>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/OggFile.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// OpenAL plays a mono sound 4.5 dB down on each side of a stereo output, and a stereo one as it is, so a mono
// effect would be heard 1.5 LU quieter beside the music than its file measures. Made stereo here, 3 dB down
// on each side, it is heard at its file's loudness.
void fillBuffer(ALuint buffer, const OggFile& file, const std::vector<char>& samples) {
    if (file.channels() == 2) {
        alBufferData(buffer, AL_FORMAT_STEREO16, samples.data(), static_cast<ALsizei>(samples.size()),
                     file.rate());
        return;
    }
    std::vector<std::int16_t> mono(samples.size() / sizeof(std::int16_t));
    std::memcpy(mono.data(), samples.data(), mono.size() * sizeof(std::int16_t));
    std::vector<std::int16_t> stereo;
    stereo.reserve(2 * mono.size());
    for (const std::int16_t sample : mono) {
        const auto side = static_cast<std::int16_t>(std::lround(sample * std::numbers::sqrt2 / 2));
        stereo.insert(stereo.end(), {side, side});
    }
    alBufferData(buffer, AL_FORMAT_STEREO16, stereo.data(),
                 static_cast<ALsizei>(stereo.size() * sizeof(std::int16_t)), file.rate());
}

ALint sourceValue(ALuint source, ALenum which) {
    ALint value = 0;
    alGetSourcei(source, which, &value);
    return value;
}

float secondsPlayed(ALuint source) {
    ALfloat seconds = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

ALint bufferValue(ALuint buffer, ALenum which) {
    ALint value = 0;
    alGetBufferi(buffer, which, &value);
    return value;
}

// Rises from silence over the first `frames` of interleaved 16-bit samples.
void riseFromSilence(std::vector<char>& samples, int channels, std::size_t frames) {
    const std::size_t rising = std::min(frames * channels, samples.size() / sizeof(std::int16_t));
    for (std::size_t i = 0; i < rising; ++i) {
        const std::size_t frame = i / channels;  // whole frames: both sides of one rise together
        std::int16_t sample = 0;
        std::memcpy(&sample, &samples[i * sizeof sample], sizeof sample);
        sample = static_cast<std::int16_t>(sample * static_cast<double>(frame) / static_cast<double>(frames));
        std::memcpy(&samples[i * sizeof sample], &sample, sizeof sample);
    }
}

// The tune, decoded a little ahead on a thread of its own, so that loading a scene never makes it stutter.
// What the game asks of it is done on that thread too, since a fade waits for the mixer and the game's frame
// must not. Music cut off in one sample clicks as loud as it plays, so a pause and a stop fade out first; a
// resume fades in from where the pause began to fade, so that nothing of the tune is lost. A start needs no
// fade: the tune begins softly.
class MusicStream {
public:
    // Throws std::system_error, and leaves nothing playing, when the system refuses the thread.
    MusicStream(std::unique_ptr<OggFile> file, float volume) : file_(std::move(file)), volume_(volume) {
        alGenSources(1, &source_);
        alGenBuffers(kBuffers, buffers_.data());
        try {
            feeder_ = std::thread([this] { feed(); });
        } catch (const std::system_error&) {
            release();
            throw;
        }
    }
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;
    // The feeder has let go of everything by the time it ends.
    ~MusicStream() {
        stop();
        feeder_.join();
    }

    void setVolume(float volume) {
        const std::lock_guard lock(mutex_);
        volume_ = volume;
        if (audible_) alSourcef(source_, AL_GAIN, volume);
    }

    void setPaused(bool paused) { ask(paused ? Wish::Paused : Wish::Playing); }
    // For good: it fades out, and then lets go of the tune and of its source and buffers.
    void stop() { ask(Wish::Stopped); }
    bool hasStopped() const { return stopped_; }

private:
    enum class Wish { Playing, Paused, Stopped };

    static constexpr int kBuffers = 4;
    static constexpr std::size_t kBufferBytes = 32768;  // about 0.2 s of stereo
    static constexpr std::chrono::milliseconds kFeedInterval{80};
    static constexpr double kRise = 0.02;  // seconds, of the fade in at a resume
    // OpenAL eases a change of gain over one pass of its mixer, some 20 ms. A paused output makes no pass, so
    // the wait for one is bounded.
    static constexpr int kMixerPasses = 2;
    static constexpr std::chrono::milliseconds kLongestWait{200};

    void ask(Wish wish) {
        {
            const std::lock_guard lock(mutex_);
            if (wish_ != Wish::Stopped) wish_ = wish;
        }
        wake_.notify_one();
    }

    // What is asked, as soon as it differs from what plays, or else after a while.
    Wish awaitWish() {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, kFeedInterval,
                       [this] { return wish_ == Wish::Stopped || (wish_ == Wish::Playing) != audible_; });
        return wish_;
    }

    void feed() {
        playFrom(0, false);
        for (Wish wish = awaitWish(); wish != Wish::Stopped; wish = awaitWish()) {
            if (wish == Wish::Paused) fadeOut();
            if (wish == Wish::Playing && !audible_) playFrom(pausedAt_, true);
            if (audible_) keepPlaying();
        }
        fadeOut();
        alSourceStop(source_);
        release();
        stopped_ = true;
    }

    // A frame counted on past the end, where the loop has brought it.
    std::int64_t inTheTune(std::int64_t frame) const {
        return file_->frames() > 0 ? frame % file_->frames() : 0;
    }

    // Fills the queue again from that frame of the tune, and plays it at its volume.
    void playFrom(std::int64_t frame, bool rising) {
        alSourceStop(source_);  // silent already, if it ever played
        alSourcei(source_, AL_BUFFER, AL_NONE);
        file_->seek(frame);
        queueStart_ = frame;
        for (const ALuint buffer : buffers_) {
            std::vector<char> samples = file_->readLooping(kBufferBytes);
            if (rising && buffer == buffers_.front()) {
                riseFromSilence(samples, file_->channels(), static_cast<std::size_t>(kRise * file_->rate()));
            }
            queue(buffer, samples);
        }
        {
            const std::lock_guard lock(mutex_);
            audible_ = true;
            alSourcef(source_, AL_GAIN, volume_);
        }
        alSourcePlay(source_);
    }

    void queue(ALuint buffer, const std::vector<char>& samples) {
        fillBuffer(buffer, *file_, samples);
        alSourceQueueBuffers(source_, 1, &buffer);
    }

    void keepPlaying() {
        for (ALint spent = sourceValue(source_, AL_BUFFERS_PROCESSED); spent > 0; --spent) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            const ALint frames = bufferValue(buffer, AL_SIZE) / bufferValue(buffer, AL_CHANNELS) /
                                 (bufferValue(buffer, AL_BITS) / 8);
            queueStart_ = inTheTune(queueStart_ + frames);
            queue(buffer, file_->readLooping(kBufferBytes));
        }
        // Fed too late, it ran out.
        if (sourceValue(source_, AL_SOURCE_STATE) != AL_PLAYING) alSourcePlay(source_);
    }

    // Silent once the mixer has eased the gain down, and then held there.
    void fadeOut() {
        if (!audible_) return;
        {
            const std::lock_guard lock(mutex_);
            audible_ = false;
            pausedAt_ = inTheTune(queueStart_ + sourceValue(source_, AL_SAMPLE_OFFSET));
            alSourcef(source_, AL_GAIN, 0);
        }
        awaitMixer();
        alSourcePause(source_);
    }

    // Until the mixer has taken the music on by as many passes, each of which moves its place.
    void awaitMixer() const {
        constexpr auto kPoll = std::chrono::milliseconds(1);
        ALint place = sourceValue(source_, AL_SAMPLE_OFFSET);
        int passes = 0;
        for (auto waited = kPoll; passes < kMixerPasses && waited <= kLongestWait; waited += kPoll) {
            std::this_thread::sleep_for(kPoll);
            const ALint now = sourceValue(source_, AL_SAMPLE_OFFSET);
            if (now != place) ++passes;
            place = now;
        }
    }

    void release() {
        file_.reset();
        alDeleteSources(1, &source_);
        alDeleteBuffers(kBuffers, buffers_.data());
    }

    // The feeder's alone, once it runs.
    std::unique_ptr<OggFile> file_;
    std::int64_t queueStart_ = 0;  // the frame of the tune where the first queued buffer begins
    std::int64_t pausedAt_ = 0;    // the frame where the last fade out began

    ALuint source_ = 0;
    std::array<ALuint, kBuffers> buffers_{};
    std::mutex mutex_;
    float volume_;
    Wish wish_ = Wish::Playing;
    bool audible_ = false;  // playing at its volume; only the feeder changes it
    std::atomic<bool> stopped_ = false;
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
        fading_.clear();
        alDeleteSources(kVoices, voices_.data());
        for (const auto& [asset, buffer] : effects_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    // The tune is streamed, so there is nothing to keep; a broken file is reported now all the same.
    void preloadMusic(const std::string& asset) override { OggFile::open(asset); }

    void playMusic(const std::string& asset) override {
        stopMusic();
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
    // The music fades out on its own thread, which then lets go of the tune, its source and its buffers, and
    // ends. It is joined at a later start or stop of the music once it has, or when the output pauses.
    void stopMusic() override {
        std::erase_if(fading_, [](const auto& music) { return music->hasStopped(); });
        if (!music_) return;
        music_->stop();
        fading_.push_back(std::move(music_));
    }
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
        if (buffer == AL_NONE || !mayStartAnother(buffer)) return;
        const ALuint voice = takeVoice();
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(voice);
    }
    void stopAllEffects() override { alSourceStopv(kVoices, voices_.data()); }
    void setEffectsVolume(float volume) override {
        for (const ALuint voice : voices_) alSourcef(voice, AL_GAIN, volume);
    }

    // Without the extension the mixer runs on, as it always did. Music that is fading out ends first: the
    // paused mixer would hold it where it is, and cut it off.
    void pauseOutput() override {
        fading_.clear();
        if (pauseDevice_ && resumeDevice_) pauseDevice_(device_);
    }
    void resumeOutput() override {
        if (pauseDevice_ && resumeDevice_) resumeDevice_(device_);
    }

private:
    static constexpr int kVoices = 24;
    static constexpr int kCopies = 4;
    static constexpr float kTogether = 0.03;  // seconds, within which a copy is heard as the same sound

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

    // Copies of an effect that start together only add up to a louder one, and enough of them pass full
    // scale: the sea change pays every waiting shell in one frame. So a copy is dropped while another has
    // only just started, and no effect takes more than a few voices from the rest.
    bool mayStartAnother(ALuint buffer) const {
        int sounding = 0;
        for (const ALuint voice : voices_) {
            if (static_cast<ALuint>(sourceValue(voice, AL_BUFFER)) != buffer ||
                sourceValue(voice, AL_SOURCE_STATE) != AL_PLAYING) {
                continue;
            }
            if (secondsPlayed(voice) < kTogether) return false;
            ++sounding;
        }
        return sounding < kCopies;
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
    std::vector<std::unique_ptr<MusicStream>> fading_;  // stopped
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
