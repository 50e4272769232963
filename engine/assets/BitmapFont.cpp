/*
 * Reads a text font description line by line into glyphs, kerning pairs and a line height, and
 * keeps each font that loads in a cache under its asset name. Line picks values out of one line by
 * key, and readGlyph() turns them into a rectangle to draw and the matching part of the picture. A
 * font that fails is not cached, so the next load() tries it again.
 */
#include "engine/assets/BitmapFont.h"

#include <charconv>
#include <sstream>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

std::map<std::string, Ref<BitmapFont>, std::less<>>& cache() {
    // Never deleted, so no font is destroyed among the other statics when the program exits.
    static auto* fonts = new std::map<std::string, Ref<BitmapFont>, std::less<>>;
    return *fonts;
}

// One line of the file: a tag, then key=value pairs.
struct Line {
    std::string text;

    std::string_view from(const std::string& key) const {
        // The space and the equals sign make the key match as a whole. In "char id=65 x=10", the
        // key id gives "65 x=10", and integer() then stops at the space.
        const std::size_t at = text.find(" " + key + "=");
        return at == std::string::npos ? "" : std::string_view(text).substr(at + key.size() + 2);
    }
    int integer(const std::string& key) const {
        const std::string_view digits = from(key);
        // Stays 0 when the key is missing or has no number.
        int value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return value;
    }
    float per(const std::string& key, int divisor) const {
        return static_cast<float>(integer(key)) / static_cast<float>(divisor);
    }
    float units(const std::string& key) const { return static_cast<float>(integer(key)) / kPixelsPerUnit; }
    std::string_view quoted(const std::string& key) const {
        const std::string_view value = from(key);
        // A value of "a.png" has its closing quote at index 6, so 5 characters are taken. A value
        // without an opening quote gives an empty name.
        return value.starts_with('"') ? value.substr(1, value.find('"', 1) - 1) : "";
    }
};

BitmapFont::Glyph readGlyph(const Line& line, const ImageInfo& page) {
    const float height = line.units("height");
    // The pen is at the top of the line and y grows upwards, while the file measures offsets
    // downwards. With an offset of 4 and a height of 10, the glyph's lower edge is at -14 and its
    // upper one at -4.
    const Rect area{line.units("xoffset"), -line.units("yoffset") - height, line.units("width"), height};
    const Rect uv{line.per("x", page.width), line.per("y", page.height), line.per("width", page.width),
                  line.per("height", page.height)};
    return {{area, uv}, line.units("xadvance")};
}

}  // namespace

Ref<BitmapFont> BitmapFont::load(std::string_view asset) {
    if (const auto cached = cache().find(asset); cached != cache().end()) return cached->second;

    auto font = make<BitmapFont>();
    // An unreadable file becomes empty text, which parse() refuses, so missing and broken fonts
    // take the same path.
    if (!font->parse(files::read(files::assetPath(asset)).value_or(""))) {
        reportMissing("font", asset);
        return nullptr;
    }
    return cache()[std::string(asset)] = font;
}

void BitmapFont::purgeCache() {
    cache().clear();
}

bool BitmapFont::parse(const std::string& text) {
    std::istringstream lines(text);
    for (Line line; std::getline(lines, line.text);) {
        if (line.text.starts_with("common ")) {
            lineHeight_ = line.units("lineHeight");
        } else if (line.text.starts_with("page ")) {
            // The page has to come before its characters: their picture coordinates are divided by
            // the texture's size, and without a texture they are skipped.
            texture_ = TextureCache::get().load(line.quoted("file"));
        } else if (line.text.starts_with("char ") && texture_) {
            const auto code = static_cast<std::size_t>(line.integer("id"));
            // A negative id becomes a huge unsigned number, so this one test drops it along with
            // those above 127.
            if (code < glyphs_.size()) glyphs_[code] = readGlyph(line, texture_->info());
        } else if (line.text.starts_with("kerning ")) {
            kernings_[{line.integer("first"), line.integer("second")}] = line.units("amount");
        }
    }
    return texture_ && lineHeight_ > 0;
}

const BitmapFont::Glyph* BitmapFont::glyph(char character) const {
    // Where char is signed, a byte above 127 would be a negative index; as unsigned it is merely
    // out of range and gives null.
    const auto code = static_cast<unsigned char>(character);
    return code < glyphs_.size() && glyphs_[code] ? &*glyphs_[code] : nullptr;
}

float BitmapFont::kerning(char left, char right) const {
    // The order counts: the pair A, V is separate from V, A.
    const auto pair = kernings_.find({left, right});
    return pair == kernings_.end() ? 0 : pair->second;
}

}  // namespace engine
