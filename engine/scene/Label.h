// Text on the screen. A label's box fits its text, and its anchor starts at the centre.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/BitmapFont.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// Text in a bitmap font. A line ends at "\n" and, when a line width is set, at the last space that fits.
class Label : public Node {
public:
    Label(std::string text, std::string_view fontAsset);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Zero or less, as at first, for no wrapping.
    void setLineWidth(float width);
    // Of the lines within the box, which is as wide as the longest.
    void setAlignment(TextAlign alignment);

private:
    void draw(DrawList& list, const Transform& toScreen) const override;
    void layOut();
    float measure(std::string_view line) const;
    std::vector<std::string_view> breakLines() const;
    void place(std::string_view line, Point pen);

    Ref<BitmapFont> font_;
    std::string text_;
    float lineWidth_ = 0;
    TextAlign alignment_ = TextAlign::Left;
    std::vector<Patch> glyphs_;
};

// One line of text cut from a grid of equal cells. A character's cell is its code less the first
// character's, counted along the rows from the top left. The anchor starts at the lower-left corner.
class CharMapLabel : public Node {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);

protected:
    void draw(DrawList& list, const Transform& toScreen) const override;

    // A subclass sets these before the text.
    Ref<Texture> texture_;
    Size cellSize_;  // design units
    int cellsPerRow_ = 0;
    int cellsPerColumn_ = 0;
    unsigned firstCharacter_ = 0;
    Blend blend_ = Blend::Alpha;

private:
    std::string text_;
};

}  // namespace engine
