/*
 * Opens an Ogg Vorbis file and decodes it into interleaved 16-bit samples. Reading goes on from
 * the file's current place: readAll runs to the end once, and readLooping goes back to the start
 * as often as it must. Both rely on readUpTo, whose answer tells readLooping when to give up.
 */
#include "engine/audio/OggFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<OggFile> OggFile::open(const std::string& asset) {
    std::unique_ptr<OggFile> ogg(new OggFile);
    const bool opened = ov_fopen(files::assetPath(asset).c_str(), &ogg->file_) == 0;
    const vorbis_info* info = opened ? ov_info(&ogg->file_, -1) : nullptr;
    if (!info || info->channels > 2) {
        reportMissing("sound", asset);
        return nullptr;
    }
    ogg->channels_ = info->channels;
    ogg->rate_ = static_cast<int>(info->rate);
    ogg->frames_ = ov_pcm_total(&ogg->file_, -1);
    return ogg;
}

bool OggFile::readUpTo(std::size_t bytes, std::vector<char>& samples) {
    constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
    constexpr int kSigned = 1;
    const std::size_t before = samples.size();
    std::array<char, 4096> block{};
    while (samples.size() < bytes) {
        const auto wanted = static_cast<int>(std::min(block.size(), bytes - samples.size()));
        const long got =
            ov_read(&file_, block.data(), wanted, kBigEndian, sizeof(std::int16_t), kSigned, nullptr);
        // 0 is the end and a negative value an error; both end the read and keep what came before.
        if (got <= 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + got);
    }
    return samples.size() > before;
}

std::vector<char> OggFile::readAll() {
    std::vector<char> samples;
    readUpTo(SIZE_MAX, samples);
    return samples;
}

std::vector<char> OggFile::readLooping(std::size_t bytes) {
    std::vector<char> samples;
    readUpTo(bytes, samples);
    // A tune of 10000 bytes asked for 32768 grows to 10000, 20000, 30000 and then 32768. A pass
    // that adds nothing ends the loop, since an empty file would otherwise seek forever.
    while (samples.size() < bytes && ov_pcm_seek(&file_, 0) == 0) {
        if (!readUpTo(bytes, samples)) break;
    }
    return samples;
}

}  // namespace engine
