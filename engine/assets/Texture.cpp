#include "engine/assets/Texture.h"

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {

Texture::Texture(std::string path, ImageInfo info) : path_(std::move(path)), info_(info) {}

Size Texture::size() const {
    return {static_cast<float>(info_.width) / kPixelsPerUnit,
            static_cast<float>(info_.height) / kPixelsPerUnit};
}

void Texture::decodeAhead() {
    decoding_ = std::async(std::launch::async | std::launch::deferred, Image::decode, path_);
}

std::optional<Image> Texture::takePixels() {
    return decoding_.valid() ? decoding_.get() : Image::decode(path_);
}

TextureCache& TextureCache::get() {
    static auto* instance = new TextureCache;
    return *instance;
}

Ref<Texture> TextureCache::load(std::string_view asset) {
    const std::string path = files::assetPath(asset);
    if (const auto cached = textures_.find(path); cached != textures_.end()) return cached->second;

    const auto info = Image::inspect(path);
    if (!info) {
        reportMissing("picture", path);
        return nullptr;
    }
    auto texture = make<Texture>(path, *info);
    if (decodeAhead_) texture->decodeAhead();
    return textures_[path] = texture;
}

Ref<Texture> TextureCache::loadUntrusted(const std::string& path) {
    if (const auto cached = textures_.find(path); cached != textures_.end()) return cached->second;

    const auto image = Image::decode(path);
    if (!image) {
        log(LogLevel::Warning, "not a usable picture: " + path);
        return nullptr;
    }
    return textures_[path] = make<Texture>(path, image->info);
}

void TextureCache::removeAll() {
    textures_.clear();
}

void TextureCache::removeUnused() {
    std::erase_if(textures_, [](const auto& entry) { return !entry.second->isShared(); });
}

}  // namespace engine
