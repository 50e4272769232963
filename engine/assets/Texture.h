// A picture file as the scene sees it: a size and a path. Its pixels are decoded only for a renderer, so a
// headless game decodes none, and a renderer that lost its context simply asks for them again.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Image.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// Of the pictures and fonts among the assets. An atlas declares its own.
inline constexpr float kPixelsPerUnit = 2;

class Texture : public Object {
public:
    // What a renderer keeps for a texture; it goes when the texture does.
    struct RendererData {
        virtual ~RendererData() = default;
    };

    // A picture from outside keeps its limits, for when a renderer asks for its pixels again.
    Texture(std::string path, ImageInfo info, ImageLimits limits = {});

    const std::string& path() const { return path_; }
    const ImageInfo& info() const { return info_; }
    // In design units.
    Size size() const;

    // Starts decoding on another thread, so that takePixels() has less to wait for.
    void decodeAhead();
    // Pixels already decoded, which takePixels() then hands over without reading the file again.
    void holdPixels(Image image);
    std::optional<Image> takePixels();

    std::unique_ptr<RendererData> rendererData;

private:
    std::string path_;
    ImageInfo info_;
    ImageLimits limits_;
    std::future<std::optional<Image>> decoding_;
};

// When a renderer wants a picture's pixels: decoded at once on another thread, or only once it is drawn.
// Decoded pixels take as much memory as the texture that they become, so what may never be shown waits.
enum class Decode { Ahead, WhenDrawn };

// Textures by name. Whoever shows a texture owns it too, so emptying the cache harms nothing on screen.
class TextureCache {
public:
    static TextureCache& get();

    // A picture among the assets; reported and null when it is missing or broken.
    Ref<Texture> load(std::string_view asset, Decode decode = Decode::Ahead);
    // A picture from outside, by its full path, to be fitted into a box of this size in design units. It is
    // decoded once, to prove it whole and no costlier than the box is worth, and those pixels are the ones
    // drawn; null, with only a warning, when it is not.
    Ref<Texture> loadUntrusted(const std::string& path, Size box);

    void remove(const Texture& texture) { textures_.erase(texture.path()); }
    void removeAll();
    void removeUnused();

    // On while there is a renderer to want the pixels.
    void setDecodeAhead(bool on) { decodeAhead_ = on; }

private:
    std::map<std::string, Ref<Texture>, std::less<>> textures_;
    bool decodeAhead_ = false;
};

}  // namespace engine
