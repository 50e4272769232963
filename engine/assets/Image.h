// PNG and JPEG decoding. Pictures also come from the network, so a corrupt or huge file is refused, never
// trusted, and so is one that would cost more to decode than its place on the screen is worth. Safe on any
// thread.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct ImageInfo {
    int width = 0;
    int height = 0;
    bool opaque = false;  // the file has no transparency at all
};

// The most a picture may be, in pixels and in scans. The defaults suit the game's own pictures.
struct ImageLimits {
    int width = 4096;
    int height = 4096;
    // A progressive JPEG is decoded once for every scan, and a file of a few kilobytes can hold hundreds.
    int scans = std::numeric_limits<int>::max();
};

// Rows from the top, four bytes a pixel, alpha premultiplied.
struct Image {
    static constexpr int kMaxSide = ImageLimits{}.width;

    // Reads only the file's header, so only the size is checked.
    static std::optional<ImageInfo> inspect(const std::string& path, const ImageLimits& limits = {});
    static std::optional<Image> decode(const std::string& path, const ImageLimits& limits = {});

    ImageInfo info;
    std::unique_ptr<std::uint8_t[]> pixels;
};

}  // namespace engine
