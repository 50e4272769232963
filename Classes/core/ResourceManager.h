// The one place where the game's keys become asset names and screen positions (design units), so that the art
// can be renamed and moved without touching code. Assets.h has the short forms for everyday use.
#pragma once

#include <string>
#include <string_view>

#include "Classes/core/Prelude.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/base/Dictionary.h"

namespace dorvane {

class ResourceManager {
public:
    static ResourceManager& defaultResourceManager();

    // The name of a frame, a picture or a sound; reported and null when the key is unknown.
    const std::string* getResourceName(std::string_view key) const;
    const std::string* getMusicName(std::string_view key) const { return getResourceName(key); }
    // Reported and (0, 0) when the key is unknown.
    Point getItemPosition(std::string_view key) const;

    // "play_coral" and 3 give "play_coral_3.png".
    static std::string getAnimationFrameName(std::string_view base, int number);
    // The frames of those numbers, both included, from the loaded atlases. The caller sets the delay.
    static Animation getAnimationFrames(std::string_view base, int from, int to);

    // The entry "<name>_plist" or "<name>_img"; null when there is none.
    const std::string* getTexturePackageName(bool isPlist, std::string_view name) const;
    // Loads the atlas and answers the texture that the frame is cut from.
    static Ref<Texture> getTextureFromPackage(std::string_view frameName, std::string_view plistFile);

private:
    ResourceManager();

    Dictionary names_;
    Dictionary positions_;
};

}  // namespace dorvane
