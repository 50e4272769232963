/*
 * Looks a key up in ResourceManager, then takes what it names from the sprite frame or texture
 * cache. An unknown key becomes an empty name, and the caches are not asked for that.
 */
#include "Classes/core/Assets.h"

#include "Classes/core/ResourceManager.h"

namespace dorvane::assets {

std::string name(std::string_view key) {
    const std::string* found = ResourceManager::defaultResourceManager().getResourceName(key);
    return found != nullptr ? *found : "";
}

Ref<SpriteFrame> frame(std::string_view key) {
    const std::string frameName = name(key);
    return frameName.empty() ? nullptr : SpriteFrameCache::get().frame(frameName);
}

Ref<Sprite> sprite(std::string_view key) {
    // A null frame still makes a Sprite, so the overload below sets its position without a check.
    return make<Sprite>(frame(key));
}

Ref<Sprite> sprite(std::string_view key, std::string_view positionKey) {
    Ref<Sprite> placed = sprite(key);
    placed->setPosition(position(positionKey));
    return placed;
}

Ref<Texture> texture(std::string_view key) {
    const std::string file = name(key);
    return file.empty() ? nullptr : TextureCache::get().load(file);
}

Point position(std::string_view key) {
    return ResourceManager::defaultResourceManager().getItemPosition(key);
}

}  // namespace dorvane::assets
