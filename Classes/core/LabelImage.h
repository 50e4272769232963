// A line of text cut from a texture that is a grid of equal character pictures. Cell sizes are in design
// units.
#pragma once

#include "Classes/core/Prelude.h"
#include "engine/scene/Label.h"

namespace dorvane {

class LabelImage : public CharMapLabel {
public:
    // The grid's first cell is `startCharacter`. Both answer false without a texture or with an empty cell.
    bool initWithString(const char* text, Ref<Texture> texture, unsigned cellWidth, unsigned cellHeight,
                        unsigned startCharacter);
    bool initNodeWithTileTexture(Ref<Texture> texture, unsigned cellWidth, unsigned cellHeight,
                                 unsigned itemsToRender);

    void calculateMaxItems();
    // The engine premultiplies the alpha of every texture, which decides both of these.
    void updateBlendFunc() { blend_ = Blend::Alpha; }
    void updateOpacityModifyRGB() { opacityModifiesRgb_ = true; }

    bool isOpacityModifyRGB() const { return opacityModifiesRgb_; }

private:
    bool opacityModifiesRgb_ = false;
};

}  // namespace dorvane
