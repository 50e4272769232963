// The sounds in assets/ measured as a listener and a phone hear them, each decoded as the game decodes it.
// Loudness is ITU-R BS.1770's: K-weighting, 400 ms blocks that overlap by three quarters, and for a whole
// tune the gated mean of the blocks. The true peak is the peak between the samples too, from four times
// oversampling. A phone's speaker is modelled as a fourth-order Butterworth high-pass at 700 Hz.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/OggFile.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Files.h"

namespace dorvane::test {
namespace {

using std::numbers::pi;

// One run of samples in [-1, 1) to a channel.
struct Sound {
    std::vector<std::vector<double>> channels;
    int rate = 44100;
};

struct Biquad {
    double b0, b1, b2, a1, a2;
};

std::vector<double> filtered(std::vector<double> samples, const std::vector<Biquad>& sections) {
    for (const Biquad& f : sections) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& sample : samples) {
            const double y = f.b0 * sample + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
            x2 = x1, x1 = sample, y2 = y1, y1 = y;
            sample = y;
        }
    }
    return samples;
}

Sound filtered(const Sound& sound, const std::vector<Biquad>& sections) {
    Sound result;
    result.rate = sound.rate;
    for (const auto& channel : sound.channels) result.channels.push_back(filtered(channel, sections));
    return result;
}

// A second-order section of the bilinear transform at k = tan(pi f / rate), its numerator worked out already.
Biquad section(double k, double q, const std::array<double, 3>& numerator) {
    const double a0 = 1 + k / q + k * k;
    return {numerator[0] / a0, numerator[1] / a0, numerator[2] / a0, 2 * (k * k - 1) / a0,
            (1 - k / q + k * k) / a0};
}

// BS.1770's shelf over 1.5 kHz, and its high-pass under 38 Hz, worked out for any rate.
std::vector<Biquad> kWeighting(int rate) {
    const double k = std::tan(pi * 1681.974450955533 / rate), q = 0.7071752369554196;
    const double vh = std::pow(10, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    const Biquad shelf = section(k, q, {vh + vb * k / q + k * k, 2 * (k * k - vh), vh - vb * k / q + k * k});
    const double k2 = std::tan(pi * 38.13547087602444 / rate), q2 = 0.5003270373238773;
    // The standard's numerator is 1, -2, 1 as it stands.
    const double a0 = 1 + k2 / q2 + k2 * k2;
    return {shelf, section(k2, q2, {a0, -2 * a0, a0})};
}

std::vector<Biquad> phoneSpeaker(int rate) {
    constexpr double kCutoff = 700;
    const double k = std::tan(pi * kCutoff / rate);
    std::vector<Biquad> sections;
    for (const int pole : {1, 3})
        sections.push_back(section(k, 1 / (2 * std::cos(pi * pole / 8)), {1, -2, 1}));
    return sections;
}

// The K-weighted mean square of each 400 ms block, summed over the channels. A sound shorter than a block is
// measured as one block, with silence after it.
std::vector<double> blockPowers(const Sound& sound) {
    const auto length = static_cast<std::size_t>(0.4 * sound.rate);
    const auto hop = length / 4;
    std::vector<double> powers;
    for (const auto& channel : filtered(sound, kWeighting(sound.rate)).channels) {
        std::vector<double> sums(std::max(channel.size(), length) + 1, 0);
        for (std::size_t i = 0; i < channel.size(); ++i) sums[i + 1] = sums[i] + channel[i] * channel[i];
        for (std::size_t i = channel.size(); i + 1 < sums.size(); ++i) sums[i + 1] = sums[i];
        powers.resize((sums.size() - 1 - length) / hop + 1, 0);
        for (std::size_t block = 0; block < powers.size(); ++block) {
            powers[block] += (sums[block * hop + length] - sums[block * hop]) / static_cast<double>(length);
        }
    }
    return powers;
}

double lufs(double power) {
    return -0.691 + 10 * std::log10(std::max(power, 1e-20));
}

double meanOver(const std::vector<double>& powers, double gate) {
    double sum = 0;
    int count = 0;
    for (const double power : powers) {
        if (lufs(power) > gate) sum += power, ++count;
    }
    return count > 0 ? sum / count : 0;
}

// Of a whole tune: the mean of its blocks over -70 LUFS, and then of those within 10 LU of that mean.
double integrated(const Sound& sound) {
    const std::vector<double> powers = blockPowers(sound);
    return lufs(meanOver(powers, lufs(meanOver(powers, -70)) - 10));
}

// Of a short sound, which the gated mean would spread over its silences: its loudest block.
double loudestMoment(const Sound& sound) {
    const std::vector<double> powers = blockPowers(sound);
    return lufs(*std::ranges::max_element(powers));
}

// In dBTP. Each point between two samples is interpolated by a Hann-windowed sinc of 32 samples.
double truePeak(const Sound& sound) {
    constexpr int kPhases = 4, kReach = 16;
    std::vector<std::vector<double>> taps(kPhases);
    for (int phase = 1; phase < kPhases; ++phase) {
        for (int j = -kReach + 1; j <= kReach; ++j) {
            const double t = j - static_cast<double>(phase) / kPhases;
            const double window = 0.5 + 0.5 * std::cos(pi * t / kReach);
            taps[phase].push_back(std::sin(pi * t) / (pi * t) * window);
        }
    }
    double peak = 0;
    for (const auto& channel : sound.channels) {
        const auto n = static_cast<std::ptrdiff_t>(channel.size());
        for (std::ptrdiff_t i = 0; i < n; ++i) {
            peak = std::max(peak, std::abs(channel[i]));
            for (int phase = 1; phase < kPhases; ++phase) {
                double between = 0;
                for (int j = -kReach + 1; j <= kReach; ++j) {
                    const std::ptrdiff_t at = i + j;
                    if (at >= 0 && at < n) between += channel[at] * taps[phase][j + kReach - 1];
                }
                peak = std::max(peak, std::abs(between));
            }
        }
    }
    return 20 * std::log10(std::max(peak, 1e-10));
}

Sound decoded(const std::string& asset) {
    const auto file = engine::OggFile::open(asset);
    EXPECT_TRUE(file) << asset;
    if (!file) return {};
    const std::vector<char> bytes = file->readAll();
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    Sound sound{.channels = std::vector<std::vector<double>>(file->channels()), .rate = file->rate()};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sound.channels[i % sound.channels.size()].push_back(samples[i] / 32768.0);
    }
    return sound;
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
