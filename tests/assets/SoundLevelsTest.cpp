// The sounds in assets/ measured as a listener and a phone hear them, each decoded as the game decodes it and
// measured by loudness (tests/support/Loudness.h). A phone's speaker is modelled as a fourth-order
// Butterworth high-pass at 700 Hz.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Files.h"
#include "tests/support/Loudness.h"

namespace dorvane::test {
namespace {

using loudness::Biquad;
using loudness::decoded;
using loudness::filtered;
using loudness::integrated;
using loudness::loudestMoment;
using loudness::section;
using loudness::Sound;
using loudness::truePeak;
using std::numbers::pi;

std::vector<Biquad> phoneSpeaker(int rate) {
    constexpr double kCutoff = 700;
    const double k = std::tan(pi * kCutoff / rate);
    std::vector<Biquad> sections;
    for (const int pole : {1, 3})
        sections.push_back(section(k, 1 / (2 * std::cos(pi * pole / 8)), {1, -2, 1}));
    return sections;
}

// The sine of `hertz` at `amplitude` for `seconds`, at `phase` (radians), on each of `channels`.
Sound tone(double hertz, double amplitude, double seconds, int channels = 1, double phase = 0) {
    Sound sound;
    std::vector<double> samples(static_cast<std::size_t>(seconds * sound.rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * std::sin(2 * pi * hertz * static_cast<double>(i) / sound.rate + phase);
    }
    sound.channels.assign(channels, samples);
    return sound;
}

Sound padded(Sound sound, double seconds) {
    for (auto& channel : sound.channels) channel.resize(static_cast<std::size_t>(seconds * sound.rate), 0);
    return sound;
}

TEST(SoundMeter, ReadsTonesAsTheStandardDoes) {
    // A full-scale 997 Hz sine in one channel is -3.01 LUFS; a tenth of it, 20 dB under.
    EXPECT_NEAR(integrated(tone(997, 0.1, 3)), -23.0, 0.05);
    EXPECT_NEAR(integrated(tone(997, 0.1, 3, 2)), -20.0, 0.05);
    // A tenth of a second in a block of four tenths.
    EXPECT_NEAR(loudestMoment(padded(tone(997, 0.1, 0.1), 2)), -29.0, 0.1);
    EXPECT_NEAR(loudestMoment(tone(997, 0.1, 0.1)), -29.0, 0.1);
    // At a quarter of the rate, sampled half-way between the crests: the samples are 3 dB under the peak.
    EXPECT_NEAR(truePeak(tone(11025, 0.5, 1, 1, pi / 4)), -6.02, 0.1);
    const Sound bass = tone(100, 0.5, 3), treble = tone(3000, 0.5, 3);
    EXPECT_GT(integrated(bass) - integrated(filtered(bass, phoneSpeaker(bass.rate))), 40);
    EXPECT_NEAR(integrated(filtered(treble, phoneSpeaker(treble.rate))), integrated(treble), 0.1);
}

struct Measured {
    std::string file;
    double level;  // the tune's integrated loudness, or an effect's loudest 400 ms
    double onAPhone;
    double peak;
};

// The music, then every effect.
std::vector<Measured> shippedSounds() {
    engine::files::setDirectories(DORVANE_ASSETS, std::filesystem::temp_directory_path().string());
    const std::string music = *engine::Dictionary::load("ResourcesMapping.plist").text("sound_back");
    std::vector<std::string> files{music};
    for (const auto& entry : std::filesystem::directory_iterator(DORVANE_ASSETS)) {
        const std::string name = entry.path().filename();
        if (entry.path().extension() == ".ogg" && name != music) files.push_back(name);
    }
    std::sort(files.begin() + 1, files.end());
    std::vector<Measured> measured;
    for (const std::string& file : files) {
        const Sound sound = decoded(file);
        const auto level = file == music ? integrated : loudestMoment;
        measured.push_back(
            {file, level(sound), level(filtered(sound, phoneSpeaker(sound.rate))), truePeak(sound)});
    }
    EXPECT_GT(measured.size(), 10U);
    return measured;
}

// A phone game is heard beside every other app at about -18 LUFS. The effects stand together, and none sinks
// far under the music that plays beneath it.
TEST(ShippedSounds, TheMusicIsAsLoudAsAPhoneGamesAndTheEffectsStandTogetherNearIt) {
    const std::vector<Measured> sounds = shippedSounds();
    const Measured& music = sounds.front();
    EXPECT_NEAR(music.level, -18, 2) << music.file;
    const auto [quietest, loudest] = std::minmax_element(
        sounds.begin() + 1, sounds.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
    EXPECT_LE(loudest->level - quietest->level, 8) << loudest->file << " against " << quietest->file;
    for (const Measured& effect : std::span(sounds).subspan(1)) {
        EXPECT_GE(effect.level, music.level - 3) << effect.file;
    }
}

// Room for the decoder's error and for a phone's resampling; and what the mix adds stays the engine's to
// keep.
TEST(ShippedSounds, NoneOfThemPeaksOverMinusOneDbtp) {
    for (const Measured& sound : shippedSounds()) EXPECT_LE(sound.peak, -1) << sound.file;
}

// A phone's speaker gives next to nothing under 500 Hz: a thump has to be heard by its overtones.
TEST(ShippedSounds, APhonesSpeakerLeavesEveryEffectMostOfItsLoudness) {
    const std::vector<Measured> sounds = shippedSounds();
    for (const Measured& effect : std::span(sounds).subspan(1)) {
        EXPECT_LE(effect.level - effect.onAPhone, 6) << effect.file;
    }
}

}  // namespace
}  // namespace dorvane::test
