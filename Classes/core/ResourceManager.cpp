/*
 * Looks keys up in two dictionaries, one for asset names and one for positions, which the single
 * instance loads when it is first asked for. The static methods need neither dictionary: they
 * build frame names and draw on the engine's shared frame cache.
 */
#include "Classes/core/ResourceManager.h"

#include "Classes/core/NumberText.h"
#include "engine/base/Log.h"

namespace dorvane {

ResourceManager& ResourceManager::defaultResourceManager() {
    static ResourceManager manager;
    return manager;
}

ResourceManager::ResourceManager()
    : names_(Dictionary::load("ResourcesMapping.plist")),
      positions_(Dictionary::load("gameitemposition.plist")) {}

const std::string* ResourceManager::getResourceName(std::string_view key) const {
    const std::string* name = names_.text(key);
    if (name == nullptr) reportMissing("resource key", key);
    return name;
}

Point ResourceManager::getItemPosition(std::string_view key) const {
    const std::string* text = positions_.text(key);
    if (text == nullptr) {
        reportMissing("position key", key);
        return {};
    }
    // A lone number stands for both coordinates.
    const std::size_t comma = text->find(',');
    // The whole text goes to parseDouble(), which has to stop at the comma: "120,45" gives (120,
    // 45), and "30" gives (30, 30).
    const double x = parseDouble(*text);
    const double y = comma == std::string::npos ? x : parseDouble(text->substr(comma + 1));
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::string ResourceManager::getAnimationFrameName(std::string_view base, int number) {
    return std::string(base) + "_" + std::to_string(number) + ".png";
}

Animation ResourceManager::getAnimationFrames(std::string_view base, int from, int to) {
    Animation animation;
    for (int number = from; number <= to; ++number) {
        // A frame that is not loaded is skipped, so the animation can be shorter than the range,
        // or empty.
        if (auto frame = SpriteFrameCache::get().frame(getAnimationFrameName(base, number))) {
            animation.frames.push_back(std::move(frame));
        }
    }
    return animation;
}

const std::string* ResourceManager::getTexturePackageName(bool isPlist, std::string_view name) const {
    // Unlike getResourceName(), this reports nothing when the entry is missing.
    return names_.text(std::string(name) + (isPlist ? "_plist" : "_img"));
}

Ref<Texture> ResourceManager::getTextureFromPackage(std::string_view frameName, std::string_view plistFile) {
    SpriteFrameCache::get().addAtlas(plistFile);
    const Ref<SpriteFrame> frame = SpriteFrameCache::get().frame(frameName);
    return frame ? &frame->texture() : nullptr;
}

}  // namespace dorvane
