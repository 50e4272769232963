/*
 * Sets up a label whose characters are cut from a grid texture. initWithString first has
 * initNodeWithTileTexture check and store the texture and cell size, and only then sets the first
 * character and the text, so a refused texture leaves those two as they were.
 */
#include "Classes/core/LabelImage.h"

#include <cstring>

#include "engine/base/Log.h"

namespace dorvane {

bool LabelImage::initWithString(const char* text, Ref<Texture> texture, unsigned cellWidth,
                                unsigned cellHeight, unsigned startCharacter) {
    if (!ENGINE_REQUIRE(text != nullptr)) text = "";
    const auto length = static_cast<unsigned>(std::strlen(text));
    if (!initNodeWithTileTexture(std::move(texture), cellWidth, cellHeight, length)) return false;
    firstCharacter_ = startCharacter;
    setText(text);
    return true;
}

bool LabelImage::initNodeWithTileTexture(Ref<Texture> texture, unsigned cellWidth, unsigned cellHeight,
                                         unsigned itemsToRender) {
    if (!ENGINE_REQUIRE(texture) || !ENGINE_REQUIRE(cellWidth > 0 && cellHeight > 0)) return false;
    texture_ = std::move(texture);
    cellSize_ = {static_cast<float>(cellWidth), static_cast<float>(cellHeight)};
    setColor(kWhite);
    setOpacity(kWhite.a);
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    setContentSize({cellSize_.width * static_cast<float>(itemsToRender), cellSize_.height});
    return true;
}

void LabelImage::calculateMaxItems() {
    if (!texture_) return;
    // The cast drops a partial cell: a texture 125 wide with cells 12 wide gives 10 per row.
    // cellSize_ must be set before this runs, since it is the divisor.
    cellsPerRow_ = static_cast<int>(texture_->size().width / cellSize_.width);
    cellsPerColumn_ = static_cast<int>(texture_->size().height / cellSize_.height);
}

}  // namespace dorvane
