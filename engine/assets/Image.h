// PNG and JPEG decoding. Pictures also come from the network, so a corrupt or huge file is refused, never
// trusted. Safe on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct ImageInfo {
    int width = 0;
    int height = 0;
    bool opaque = false;  // the file has no transparency at all
};

// Rows from the top, four bytes a pixel, alpha premultiplied.
struct Image {
    static constexpr int kMaxSide = 4096;

    // Reads only the file's header.
    static std::optional<ImageInfo> inspect(const std::string& path);
    static std::optional<Image> decode(const std::string& path);

    ImageInfo info;
    std::unique_ptr<std::uint8_t[]> pixels;
};

}  // namespace engine
