// A font in the text ".fnt" format: one picture of glyphs and their measures, here in design units.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/assets/SpriteFrame.h"

namespace engine {

class BitmapFont : public Object {
public:
    struct Glyph {
        Patch patch;  // its area is measured from the pen, which stands on the top of the line
        float advance = 0;
    };

    // Cached by name; reported and null when the font is missing or broken.
    static Ref<BitmapFont> load(std::string_view asset);
    static void purgeCache();

    Texture& texture() const { return *texture_; }
    float lineHeight() const { return lineHeight_; }
    // Null for a character that the font lacks.
    const Glyph* glyph(char character) const;
    float kerning(char left, char right) const;

private:
    bool parse(const std::string& text);

    Ref<Texture> texture_;
    float lineHeight_ = 0;
    std::array<std::optional<Glyph>, 128> glyphs_;
    std::map<std::pair<int, int>, float> kernings_;
};

}  // namespace engine
