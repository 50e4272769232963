#include "engine/assets/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// How many pixels each way a downloaded picture may have for each pixel of its box. Without mipmaps the
// renderer shows no more than two; the rest is room for pictures that were not made to measure.
constexpr float kMostPixelsPerBoxPixel = 4;
// The usual progressive JPEG has ten or fewer.
constexpr int kMostScans = 32;

ImageLimits limitsForBox(Size box) {
    const auto pixels = [](float units) {
        const float most = std::ceil(units * kPixelsPerUnit * kMostPixelsPerBoxPixel);
        return std::min(static_cast<int>(most), Image::kMaxSide);
    };
    return {.width = pixels(box.width), .height = pixels(box.height), .scans = kMostScans};
}

}  // namespace

Texture::Texture(std::string path, ImageInfo info, ImageLimits limits)
    : path_(std::move(path)), info_(info), limits_(limits) {}

Size Texture::size() const {
    return {static_cast<float>(info_.width) / kPixelsPerUnit,
            static_cast<float>(info_.height) / kPixelsPerUnit};
}

void Texture::decodeAhead() {
    decoding_ = std::async(std::launch::async | std::launch::deferred, Image::decode, path_, limits_);
}

void Texture::holdPixels(Image image) {
    std::promise<std::optional<Image>> decoded;
    decoding_ = decoded.get_future();
    decoded.set_value(std::move(image));
}

std::optional<Image> Texture::takePixels() {
    return decoding_.valid() ? decoding_.get() : Image::decode(path_, limits_);
}

TextureCache& TextureCache::get() {
    static auto* instance = new TextureCache;
    return *instance;
}

Ref<Texture> TextureCache::load(std::string_view asset, Decode decode) {
    const std::string path = files::assetPath(asset);
    if (const auto cached = textures_.find(path); cached != textures_.end()) return cached->second;

    const auto info = Image::inspect(path);
    if (!info) {
        reportMissing("picture", path);
        return nullptr;
    }
    auto texture = make<Texture>(path, *info);
    if (decodeAhead_ && decode == Decode::Ahead) texture->decodeAhead();
    return textures_[path] = texture;
}

Ref<Texture> TextureCache::loadUntrusted(const std::string& path, Size box) {
    if (const auto cached = textures_.find(path); cached != textures_.end()) return cached->second;

    const ImageLimits limits = limitsForBox(box);
    auto image = Image::decode(path, limits);
    if (!image) {
        log(LogLevel::Warning, "not a usable picture: " + path);
        return nullptr;
    }
    auto texture = make<Texture>(path, image->info, limits);
    // The file may change before the renderer asks, so what was proven is what is drawn.
    if (decodeAhead_) texture->holdPixels(std::move(*image));
    return textures_[path] = texture;
}

void TextureCache::removeAll() {
    textures_.clear();
}

void TextureCache::removeUnused() {
    std::erase_if(textures_, [](const auto& entry) { return !entry.second->isShared(); });
}

}  // namespace engine
