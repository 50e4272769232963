/*
 * Turns text into textured rectangles. In Label the constructor and each setter end in layOut,
 * which breaks the text into lines, sizes the box and stores one patch per glyph, so draw only
 * passes stored patches on. CharMapLabel stores no patches and works out each character's cell
 * while drawing.
 */
#include "engine/scene/Label.h"

#include <algorithm>

namespace engine {
namespace {

// Calls visit(glyph, x) for each character that the font has, and answers the line's width.
template <class Visit>
float walkLine(const BitmapFont& font, std::string_view line, Visit visit) {
    float pen = 0;
    char previous = 0;
    for (const char character : line) {
        const BitmapFont::Glyph* glyph = font.glyph(character);
        if (!glyph) continue;
        // A character without a glyph is skipped before it can become previous, so kerning pairs
        // the neighbours that are really placed.
        pen += font.kerning(std::exchange(previous, character), character);
        visit(*glyph, pen);
        pen += glyph->advance;
    }
    return pen;
}

// With a box 100 wide and a line of 60, the spare 40 makes the line start at 0, 20 or 40.
float shareOfSpareWidth(TextAlign alignment) {
    if (alignment == TextAlign::Left) return 0;
    return alignment == TextAlign::Center ? 0.5F : 1;
}

}  // namespace

Label::Label(std::string text, std::string_view fontAsset)
    : font_(BitmapFont::load(fontAsset)), text_(std::move(text)) {
    setAnchor({0.5F, 0.5F});
    layOut();
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    layOut();
}

void Label::setLineWidth(float width) {
    lineWidth_ = width;
    layOut();
}

void Label::setAlignment(TextAlign alignment) {
    alignment_ = alignment;
    layOut();
}

float Label::measure(std::string_view line) const {
    return walkLine(*font_, line, [](const auto& /*glyph*/, float /*x*/) {});
}

// The views point into text_ and hold only until it changes. Empty text gives no lines, and a
// newline at the very end adds none.
std::vector<std::string_view> Label::breakLines() const {
    std::vector<std::string_view> lines;
    for (std::string_view rest = text_; !rest.empty();) {
        std::string_view line = rest.substr(0, rest.find('\n'));
        // A single word that is too wide keeps a line to itself.
        while (lineWidth_ > 0 && measure(line) > lineWidth_ && line.find(' ') != std::string_view::npos) {
            // With room for "ab cd", the line "ab cd ef" is cut to "ab cd", and the next round
            // starts at "ef".
            line = line.substr(0, line.rfind(' '));
        }
        lines.push_back(line);
        // Drops the line and the one space or newline after it. The last line has none, and
        // remove_prefix must not run past the end.
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    }
    return lines;
}

void Label::place(std::string_view line, Point pen) {
    walkLine(*font_, line, [&](const BitmapFont::Glyph& glyph, float x) {
        Patch& placed = glyphs_.emplace_back(glyph.patch);
        placed.area.x += pen.x + x;
        placed.area.y += pen.y;
    });
}

void Label::layOut() {
    glyphs_.clear();
    // Without a font the box keeps its size and glyphs_ stays empty, so draw never reaches the
    // null font_.
    if (!font_) return;

    const auto lines = breakLines();
    Size box{0, font_->lineHeight() * static_cast<float>(lines.size())};
    for (const auto line : lines) box.width = std::max(box.width, measure(line));
    setContentSize(box);

    float top = box.height;
    for (const auto line : lines) {
        place(line, {(box.width - measure(line)) * shareOfSpareWidth(alignment_), top});
        top -= font_->lineHeight();
    }
}

void Label::draw(DrawList& list, const Transform& toScreen) const {
    for (const Patch& glyph : glyphs_) list.add(font_->texture(), glyph, toScreen, color());
}

void CharMapLabel::setText(std::string text) {
    text_ = std::move(text);
    setContentSize({cellSize_.width * static_cast<float>(text_.size()), cellSize_.height});
}

void CharMapLabel::draw(DrawList& list, const Transform& toScreen) const {
    if (!texture_) return;
    const Size cellUv{cellSize_.width / texture_->size().width, cellSize_.height / texture_->size().height};
    Rect area{0, 0, cellSize_.width, cellSize_.height};
    for (const char character : text_) {
        // The cast keeps codes above 127 from turning negative. With a first character of 48 and 4
        // cells per row, code 55 is cell 7: row 1, column 3.
        const int cell = static_cast<unsigned char>(character) - static_cast<int>(firstCharacter_);
        if (cell >= 0 && cell < cellsPerRow_ * cellsPerColumn_) {
            const int row = cell / cellsPerRow_;
            const Rect uv{static_cast<float>(cell % cellsPerRow_) * cellUv.width,
                          static_cast<float>(row) * cellUv.height, cellUv.width, cellUv.height};
            list.add(*texture_, {area, uv}, toScreen, color(), blend_);
        }
        // A character without a cell still takes its width, as setText counted it.
        area.x += cellSize_.width;
    }
}

}  // namespace engine
