// Loudness as ITU-R BS.1770 measures it: K-weighting, 400 ms blocks that overlap by three quarters, and for a
// whole tune the gated mean of the blocks. The true peak is the peak between the samples too, from four times
// oversampling. The assets' tests measure the files with it, and the audio tests what the output plays.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/OggFile.h"

namespace dorvane::test::loudness {

using std::numbers::pi;

// One run of samples in [-1, 1) to a channel.
struct Sound {
    std::vector<std::vector<double>> channels;
    int rate = 44100;
};

struct Biquad {
    double b0, b1, b2, a1, a2;
};

inline std::vector<double> filtered(std::vector<double> samples, const std::vector<Biquad>& sections) {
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

inline Sound filtered(const Sound& sound, const std::vector<Biquad>& sections) {
    Sound result;
    result.rate = sound.rate;
    for (const auto& channel : sound.channels) result.channels.push_back(filtered(channel, sections));
    return result;
}

// A second-order section of the bilinear transform at k = tan(pi f / rate), its numerator worked out already.
inline Biquad section(double k, double q, const std::array<double, 3>& numerator) {
    const double a0 = 1 + k / q + k * k;
    return {numerator[0] / a0, numerator[1] / a0, numerator[2] / a0, 2 * (k * k - 1) / a0,
            (1 - k / q + k * k) / a0};
}

// BS.1770's shelf over 1.5 kHz, and its high-pass under 38 Hz, worked out for any rate.
inline std::vector<Biquad> kWeighting(int rate) {
    const double k = std::tan(pi * 1681.974450955533 / rate), q = 0.7071752369554196;
    const double vh = std::pow(10, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    const Biquad shelf = section(k, q, {vh + vb * k / q + k * k, 2 * (k * k - vh), vh - vb * k / q + k * k});
    const double k2 = std::tan(pi * 38.13547087602444 / rate), q2 = 0.5003270373238773;
    // The standard's numerator is 1, -2, 1 as it stands.
    const double a0 = 1 + k2 / q2 + k2 * k2;
    return {shelf, section(k2, q2, {a0, -2 * a0, a0})};
}

// The K-weighted mean square of each 400 ms block, summed over the channels. A sound shorter than a block is
// measured as one block, with silence after it.
inline std::vector<double> blockPowers(const Sound& sound) {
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

inline double lufs(double power) {
    return -0.691 + 10 * std::log10(std::max(power, 1e-20));
}

inline double meanOver(const std::vector<double>& powers, double gate) {
    double sum = 0;
    int count = 0;
    for (const double power : powers) {
        if (lufs(power) > gate) sum += power, ++count;
    }
    return count > 0 ? sum / count : 0;
}

// Of a whole tune: the mean of its blocks over -70 LUFS, and then of those within 10 LU of that mean.
inline double integrated(const Sound& sound) {
    const std::vector<double> powers = blockPowers(sound);
    return lufs(meanOver(powers, lufs(meanOver(powers, -70)) - 10));
}

// Of a short sound, which the gated mean would spread over its silences: its loudest block.
inline double loudestMoment(const Sound& sound) {
    const std::vector<double> powers = blockPowers(sound);
    return lufs(*std::ranges::max_element(powers));
}

// In dBTP. Each point between two samples is interpolated by a Hann-windowed sinc of 32 samples.
inline double truePeak(const Sound& sound) {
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

inline Sound decoded(const std::string& asset) {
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

}  // namespace dorvane::test::loudness
