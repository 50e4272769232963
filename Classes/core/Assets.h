// Pictures and places by resource key, in a word. Whatever is missing is reported; it then answers null, or a
// sprite that shows nothing, and the game goes on.
#pragma once

#include <string>
#include <string_view>

#include "Classes/core/Prelude.h"
#include "engine/scene/Sprite.h"

namespace dorvane::assets {

// What the key stands for; empty when it is unknown.
std::string name(std::string_view key);

// From the loaded atlases.
Ref<SpriteFrame> frame(std::string_view key);
// Never null.
Ref<Sprite> sprite(std::string_view key);
Ref<Sprite> sprite(std::string_view key, std::string_view positionKey);

// For a key that names a picture file of its own.
Ref<Texture> texture(std::string_view key);

Point position(std::string_view key);

}  // namespace dorvane::assets
