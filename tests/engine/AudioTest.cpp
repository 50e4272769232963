#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "engine/audio/Audio.h"
#include "engine/audio/OggFile.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "tests/engine/EngineTest.h"
#include "tests/support/Loudness.h"
#include "tests/support/RefusedThreads.h"
#include "tests/support/SoundRecorder.h"

namespace engine {
namespace {

using dorvane::test::refusingThreads;
using testing::ElementsAre;
using testing::EndsWith;

// What OpenAL's wave driver has written down: interleaved samples, full scale at 1, mixed in real time.
struct Recording {
    std::vector<float> samples;
    int channels = 1;
    int rate = 0;

    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / channels / rate : 0; }

    std::span<const float> between(double from, double to) const {
        const auto at = [this](double time) {
            return std::min(samples.size(), static_cast<std::size_t>(std::max(time, 0.0) * rate) * channels);
        };
        return std::span(samples).first(at(to)).subspan(std::min(at(from), at(to)));
    }

    // As the loudness meter takes it.
    dorvane::test::loudness::Sound soundBetween(double from, double to) const {
        dorvane::test::loudness::Sound sound{.channels = std::vector<std::vector<double>>(channels),
                                             .rate = rate};
        const std::span<const float> stretch = between(from, to);
        for (std::size_t i = 0; i < stretch.size(); ++i) sound.channels[i % channels].push_back(stretch[i]);
        return sound;
    }

    bool heardBetween(double from, double to) const { return peakBetween(from, to) >= kHeard; }

    float peakBetween(double from, double to) const {
        float peak = 0;
        for (const float sample : between(from, to)) peak = std::max(peak, std::abs(sample));
        return peak;
    }

    struct Silence {
        double from, to;  // seconds
    };

    // Every stretch of a tenth of a second or more in which nothing at all is heard.
    std::vector<Silence> silences() const {
        std::vector<Silence> found;
        const auto time = [this](std::size_t frame) { return static_cast<double>(frame) / rate; };
        const auto shortest = static_cast<std::size_t>(rate / 10);
        const std::size_t frames = samples.size() / channels;
        std::size_t quiet = 0;
        for (std::size_t frame = 0; frame <= frames; ++frame) {
            const auto first = samples.begin() + static_cast<std::ptrdiff_t>(frame * channels);
            if (frame < frames &&
                std::all_of(first, first + channels, [](float value) { return value == 0; })) {
                ++quiet;
                continue;
            }
            if (quiet >= shortest) found.push_back({time(frame - quiet), time(frame)});
            quiet = 0;
        }
        return found;
    }

    // Far under anything that the game plays.
    static constexpr float kHeard = 1.0f / 64;
};

class AudioTest : public EngineTest {
protected:
    AudioTest() { files::setDirectories(DORVANE_ASSETS, path("")); }

    static std::string sound(const char* key) {
        return *Dictionary::load("ResourcesMapping.plist").text(key);
    }

    // The machine's output, recorded as it is mixed.
    std::unique_ptr<AudioDevice> openRecorder() {
        dorvane::test::recordSound(path("openal.conf"), path("heard.wav"));
        return openSystemAudio();
    }

    std::size_t recordedBytes() const { return std::filesystem::file_size(path("heard.wav")); }

    Recording recorded() const {
        const std::string wave = files::read(path("heard.wav")).value_or("");
        const auto data = wave.find("data", 12);
        Recording recording;
        if (data == std::string::npos || wave.size() < data + 8) return recording;
        recording.channels = static_cast<unsigned char>(wave[22]);
        std::memcpy(&recording.rate, &wave[24], sizeof(std::int32_t));
        recording.samples.resize((wave.size() - data - 8) / sizeof(float));
        std::memcpy(recording.samples.data(), &wave[data + 8], recording.samples.size() * sizeof(float));
        return recording;
    }

    // Waits until so much is recorded, or a long time has gone by.
    Recording recordedFor(double seconds) const {
        Recording recording = recorded();
        for (int wait = 0; wait < 400 && recording.seconds() < seconds; ++wait) {
            usleep(50'000);
            recording = recorded();
        }
        return recording;
    }

    // Plays through the recorder until something is heard, or a long time has gone by.
    bool isHeard(const std::function<void(AudioDevice&)>& play) {
        const auto device = openRecorder();
        play(*device);
        for (int wait = 0; wait < 400; ++wait) {
            const Recording recording = recorded();
            if (recording.heardBetween(0, recording.seconds())) return true;
            usleep(50'000);
        }
        return false;
    }

    // The tune started, paused, resumed and stopped, each heard for a while.
    Recording musicPausedAndStopped() {
        const auto device = openRecorder();
        recordedFor(0.2);
        device->playMusic(sound("sound_back"));
        recordedFor(recorded().seconds() + 1.5);
        device->pauseMusic();
        recordedFor(recorded().seconds() + 0.3);
        device->resumeMusic();
        recordedFor(recorded().seconds() + 1.5);
        device->stopMusic();
        return recordedFor(recorded().seconds() + 0.3);
    }

    // Interleaved as the recording is, full scale at 1.
    static std::vector<float> decodedTune() {
        const std::vector<char> bytes = OggFile::open(sound("sound_back"))->readAll();
        std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
        std::vector<float> tune;
        tune.reserve(samples.size());
        for (const std::int16_t sample : samples) tune.push_back(static_cast<float>(sample) / 32768);
        return tune;
    }
};

// Every test here relies on what the recorder hears: the tune as it is decoded, stereo at its own rate and at
// full gain. Neither the environment nor the user's own configuration of OpenAL may change that.
TEST_F(AudioTest, TheRecorderHearsTheTuneAsItIsWhateverOpenAlIsSetTo) {
    const std::string theirs =
        "[general]\ndrivers=null\nchannels=mono\nfrequency=22050\nvolume-adjust=-20\n"
        "[Wave File Writer]\nhrtf=true\nvolume-adjust=-20\n[wave]\nbformat=true\n";
    write(".alsoftrc", theirs);
    write("alsoft.conf", theirs);
    setenv("HOME", path("").c_str(), 1);
    setenv("XDG_CONFIG_HOME", path("").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("ALSOFT_DEFAULT_REVERB", "Cave", 1);

    const auto device = openRecorder();
    recordedFor(0.2);
    device->playMusic(sound("sound_back"));
    const Recording heard = recordedFor(recorded().seconds() + 0.5);
    ASSERT_EQ(heard.channels, 2);
    EXPECT_EQ(heard.rate, OggFile::open(sound("sound_back"))->rate());
    const auto silences = heard.silences();
    ASSERT_FALSE(silences.empty()) << "before the music";
    const auto started = static_cast<std::size_t>(std::lround(silences[0].to * heard.rate)) * 2;
    const std::vector<float> tune = decodedTune();
    constexpr std::size_t kSamples = 20'000;
    ASSERT_GE(heard.samples.size(), started + kSamples);
    EXPECT_TRUE(std::ranges::equal(std::span(heard.samples).subspan(started, kSamples),
                                   std::span(tune).first(kSamples)))
        << "the tune's first " << kSamples / 2 << " frames";
}

// The first buffers are queued at once and last a little under a second; the rest must be fed.
TEST_F(AudioTest, MusicPlaysOnLongAfterItsFirstBuffersAndStopsWhenAsked) {
    const auto device = openRecorder();
    device->playMusic(sound("sound_back"));
    device->pauseMusic();
    device->resumeMusic();
    const double stopped = 2.5;
    ASSERT_TRUE(recordedFor(stopped).heardBetween(1.5, stopped));
    device->stopMusic();
    const double now = recorded().seconds();
    EXPECT_FALSE(recordedFor(now + 1).heardBetween(now + 0.2, now + 1));
}

// Once resumed, the wave driver writes over what it wrote before, so only a growing file shows it.
TEST_F(AudioTest, APausedOutputMixesNothingAndGoesOnWhenResumed) {
    const auto device = openRecorder();
    device->playMusic(sound("sound_back"));
    ASSERT_TRUE(recordedFor(0.5).heardBetween(0, 0.5));
    device->pauseOutput();
    usleep(100'000);  // the period that was being mixed
    const std::size_t paused = recordedBytes();
    usleep(500'000);
    EXPECT_EQ(recordedBytes(), paused);
    device->resumeOutput();
    for (int wait = 0; wait < 400 && recordedBytes() <= paused; ++wait) usleep(50'000);
    EXPECT_GT(recordedBytes(), paused);
}

// A preloaded effect may still be decoding when it is first played.
TEST_F(AudioTest, MoreEffectsThanVoicesAreHeardAndAMissingOneIsNamedOnce) {
    EXPECT_TRUE(isHeard([](AudioDevice& device) {
        device.preloadEffect("kraken.ogg");
        device.preloadEffect(sound("sound_fashe"));
        device.playEffect("kraken.ogg");
        for (int i = 0; i < 50; ++i) device.playEffect(sound("sound_fashe"));
    }));
    EXPECT_THAT(takeErrors(), ElementsAre(EndsWith("sound: kraken.ogg")));
}

// The sea change pays every waiting shell in one loop, and so starts many coins in one frame: copies of one
// sound that start together only add up to a louder one. Whatever their number, the mix stays under full
// scale.
TEST_F(AudioTest, CoinsPaidInOneFrameOverTheMusicStayUnderFullScale) {
    const auto device = openRecorder();
    const std::string coin = sound("sound_huodejinbi");
    device->preloadEffect(coin);
    device->playMusic(sound("sound_back"));
    constexpr int kMostCoins = 16;
    constexpr double kApart = 0.5;  // seconds, longer than the sound of the coins
    std::vector<double> starts;
    for (int coins = 1; coins <= kMostCoins; ++coins) {
        starts.push_back(recordedFor(kApart * coins).seconds());
        for (int i = 0; i < coins; ++i) device->playEffect(coin);
    }
    const Recording heard = recordedFor(starts.back() + kApart);
    ASSERT_GE(heard.seconds(), starts.back() + kApart) << "too little was recorded to tell";
    for (int coins = 1; coins <= kMostCoins; ++coins) {
        const double start = starts[coins - 1];
        EXPECT_LT(heard.peakBetween(start, start + kApart), 1) << coins << " coins";
    }
}

// What the speaker plays, measured as the sound files are: the music comes out sample for sample as it is
// decoded (see below), so at its file's loudness, and each effect, played alone, stands near it.
TEST_F(AudioTest, EveryEffectIsHeardLevelWithTheMusicAndUnderFullScale) {
    namespace loudness = dorvane::test::loudness;
    const double music = loudness::integrated(loudness::decoded(sound("sound_back")));
    std::vector<std::string> effects;
    for (const auto& entry : std::filesystem::directory_iterator(DORVANE_ASSETS)) {
        const std::string name = entry.path().filename();
        if (entry.path().extension() == ".ogg" && name != sound("sound_back")) effects.push_back(name);
    }
    ASSERT_GT(effects.size(), 10U);
    const auto device = openRecorder();
    for (const std::string& effect : effects) device->preloadEffect(effect);
    std::vector<double> starts;
    for (const std::string& effect : effects) {
        starts.push_back(recorded().seconds());
        device->playEffect(effect);
        const loudness::Sound file = loudness::decoded(effect);
        recordedFor(starts.back() + static_cast<double>(file.channels.at(0).size()) / file.rate + 0.2);
    }
    starts.push_back(recorded().seconds());
    const Recording heard = recorded();

    std::vector<double> levels;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const auto played = heard.soundBetween(starts[i], starts[i + 1]);
        levels.push_back(loudness::loudestMoment(played));
        EXPECT_GE(levels.back(), music - 3) << effects[i] << " against the music's " << music;
        EXPECT_LE(loudness::truePeak(played), -1) << effects[i];
    }
    const auto [quietest, loudest] = std::ranges::minmax_element(levels);
    EXPECT_LE(*loudest - *quietest, 8)
        << effects[loudest - levels.begin()] << " against " << effects[quietest - levels.begin()];
}

// The game calls these in the middle of its frame, which none of them may hold up: the mixer is waited for on
// the music's own thread. With the output paused the mixer makes no pass, so a call that waited for one would
// wait out the whole bound of that wait, 200 ms. (How long a call takes is measured by scripts/bench.)
TEST_F(AudioTest, NoMusicCallWaitsForTheMixer) {
    const auto device = openRecorder();
    const std::string tune = sound("sound_back");
    device->playMusic(tune);
    recordedFor(0.5);
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"a pause", [&] { device->pauseMusic(); }},
        {"a resume", [&] { device->resumeMusic(); }},
        {"a start over the music", [&] { device->playMusic(tune); }},
        {"a stop", [&] { device->stopMusic(); }},
        {"a start", [&] { device->playMusic(tune); }},
    };
    device->pauseOutput();
    for (const auto& [what, call] : calls) {
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(50))
            << what << " took " << std::chrono::duration<double, std::milli>(took).count() << " ms";
    }
    device->resumeOutput();
}

// A stopped tune lets go of its file once it has faded out, with no other music call to make it.
TEST_F(AudioTest, AStoppedTuneClosesItsFileOnceItHasFadedOut) {
    const std::filesystem::path tune = std::filesystem::canonical(files::assetPath(sound("sound_back")));
    const auto opened = [&] {
        int count = 0;
        for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code closed;  // since it was listed
            if (std::filesystem::read_symlink(descriptor.path(), closed) == tune) ++count;
        }
        return count;
    };
    const auto device = openRecorder();
    device->playMusic(sound("sound_back"));
    recordedFor(0.5);
    ASSERT_EQ(opened(), 1);
    device->stopMusic();
    for (int wait = 0; wait < 400 && opened() > 0; ++wait) usleep(50'000);
    EXPECT_EQ(opened(), 0);
}

// Cut off or set going in one sample, the music would click as loud as it plays. The tune begins softly
// enough to start at its first sample.
TEST_F(AudioTest, MusicFadesOutAtEveryPauseAndStopAndInAtAResume) {
    const Recording heard = musicPausedAndStopped();
    const float peak = heard.peakBetween(0, heard.seconds());
    const auto silences = heard.silences();
    ASSERT_EQ(silences.size(), 3U) << "before the music, paused and stopped";
    constexpr double kMoment = 0.001;
    for (const auto& [from, to] : std::span(silences).subspan(1)) {
        EXPECT_LT(heard.peakBetween(from - kMoment, from), peak / 20) << "into the silence at " << from;
    }
    const double resumed = silences[1].to;
    EXPECT_LT(heard.peakBetween(resumed, resumed + kMoment), peak / 20) << "out of the pause at " << resumed;
}

// What is heard, against the tune as it is decoded: its first beat at the start, and at a resume the tune
// goes on from where its fade began, so that nothing of it is lost.
TEST_F(AudioTest, TheTuneIsHeardFromItsFirstBeatAndAPauseSkipsNothing) {
    const Recording heard = musicPausedAndStopped();
    const std::vector<float> tune = decodedTune();
    ASSERT_EQ(heard.channels, 2);
    const auto silences = heard.silences();
    ASSERT_EQ(silences.size(), 3U) << "before the music, paused and stopped";
    const auto frame = [&](double seconds) {
        return static_cast<std::size_t>(std::lround(seconds * heard.rate));
    };
    // A thousand frames of the recording, from its frame `at`.
    const auto samplesAt = [&](std::size_t at) { return std::span(heard.samples).subspan(at * 2, 2000); };
    // Whether they are the tune's own, from its frame `at`.
    const auto sameAs = [&](std::span<const float> samples, std::size_t at) {
        return at * 2 + samples.size() <= tune.size() &&
               std::ranges::equal(samples, std::span(tune).subspan(at * 2, samples.size()));
    };
    // The frame of the tune that a stretch of sound in the recording begins with, found where it is heard at
    // full gain.
    const std::size_t faded = frame(0.1);
    const auto playedFrom = [&](std::size_t at) -> std::optional<std::size_t> {
        for (std::size_t from = 0; from < frame(5); ++from) {
            if (sameAs(samplesAt(at + faded), from + faded)) return from;
        }
        return std::nullopt;
    };

    const std::size_t started = frame(silences[0].to);
    const std::optional<std::size_t> first = playedFrom(started), resumed = playedFrom(frame(silences[1].to));
    ASSERT_TRUE(first && resumed);
    EXPECT_EQ(*first, 0U) << "in frames of the tune, at the start";
    EXPECT_TRUE(sameAs(samplesAt(started), 0)) << "the first beat, at full gain";
    const std::size_t heardUntil = *first + frame(silences[1].from) - started;
    EXPECT_LE(*resumed, heardUntil) << "skipped, in frames";
    EXPECT_GE(*resumed + frame(0.1), heardUntil) << "heard again, in frames";
}

TEST_F(AudioTest, ALoopGoesOnFromItsFirstSample) {
    const auto once = OggFile::open(sound("sound_button"))->readAll();
    auto twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_TRUE(OggFile::open(sound("sound_button"))->readLooping(twice.size()) == twice);
}

TEST_F(AudioTest, WithoutADeviceTheGameSaysSoOnceAndRunsSilent) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel /*level*/, std::string_view line) { lines.emplace_back(line); });
    setenv("ALSOFT_DRIVERS", "none", 1);
    setAudioDevice(openSystemAudio());
    audio().playMusic(sound("sound_back"));
    audio().playEffect(sound("sound_fashe"));
    EXPECT_THAT(lines, ElementsAre("no sound device: playing without sound"));
}

// The device is open, and then the system refuses every thread. The effects are still heard.
TEST_F(AudioTest, WithThreadsRefusedTheGamePlaysWithoutMusicAndSaysSoOnce) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel /*level*/, std::string_view line) { lines.emplace_back(line); });
    EXPECT_TRUE(isHeard([](AudioDevice& device) {
        refusingThreads = true;
        device.playMusic(sound("sound_back"));
        device.preloadEffect(sound("sound_fashe"));
        device.preloadEffect(sound("sound_button"));
        device.playEffect(sound("sound_fashe"));
        refusingThreads = false;
    }));
    EXPECT_THAT(lines,
                ElementsAre("no thread for the music: playing without it",
                            "no thread to decode sound effects ahead: each is decoded at its first play"));
}

}  // namespace
}  // namespace engine
