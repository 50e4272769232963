// An Ogg Vorbis asset, read as 16-bit samples with the channels interleaved.
#pragma once

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class OggFile {
public:
    // Reported and null when the asset is missing, broken or has more than two channels.
    static std::unique_ptr<OggFile> open(const std::string& asset);

    OggFile(const OggFile&) = delete;
    OggFile& operator=(const OggFile&) = delete;
    ~OggFile() { ov_clear(&file_); }

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    // The length, in samples of each channel.
    std::int64_t frames() const { return frames_; }

    // The next read begins at this frame.
    void seek(std::int64_t frame) { ov_pcm_seek(&file_, frame); }

    std::vector<char> readAll();
    // Goes on from the start when it reaches the end.
    std::vector<char> readLooping(std::size_t bytes);

private:
    OggFile() = default;
    // Appends until `samples` has that many bytes or the file ends; answers whether it added any.
    bool readUpTo(std::size_t bytes, std::vector<char>& samples);

    OggVorbis_File file_{};
    int channels_ = 0;
    int rate_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace engine
