// OpenAL's wave driver in place of the machine's sound card: it mixes in real time, as a card would, and
// writes what it plays to a file, in 32-bit floating point, stereo at 44.1 kHz, with OpenAL's own limiter off
// so that what passes full scale shows. Nothing that the environment or the user's own OpenAL configuration
// says changes that.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace dorvane::test {

// For the device that this process opens first: OpenAL reads its configuration once, at its first use. The
// configuration is written to `config`, and what is played to `wave`.
inline void recordSound(const std::string& config, const std::string& wave) {
    // OpenAL reads the user's files first and this one last, which overrides them key by key. So it names
    // every key that changes what the wave driver writes, or when, each at OpenAL's default but for the
    // limiter. The keys for surround, ambisonics and effects change nothing in plain stereo without HRTF or
    // reverb. Some keys OpenAL looks up first in a section named after the device, which comes after.
    const std::string keys =
        "drivers=wave\n"
        "channels=stereo\n"
        "sample-type=float32\n"
        "frequency=44100\n"
        "period_size=1024\n"
        "periods=3\n"
        "output-limiter=false\n"
        "volume-adjust=0\n"
        "dither=true\n"
        "dither-depth=0\n"
        "stereo-mode=auto\n"
        "stereo-encoding=panpot\n"
        "hrtf=auto\n"
        "cf_level=0\n"
        "resampler=linear\n"
        "disable-cpu-exts=\n"
        "rt-prio=0\n"
        "sources=256\n"
        "default-reverb=\n";
    std::ofstream(config) << "[general]\n"
                          << keys << "[Wave File Writer]\n"
                          << keys << "[wave]\nfile=" << wave << "\nbformat=false\n";
    // Each of these would override the file.
    unsetenv("ALSOFT_DRIVERS");
    unsetenv("ALSOFT_DEFAULT_REVERB");
    setenv("ALSOFT_CONF", config.c_str(), 1);
}

}  // namespace dorvane::test
