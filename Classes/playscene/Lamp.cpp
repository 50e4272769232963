/*
 * Swaps a sprite between a dark and a lit picture by counting frames; addTo must come before
 * flash, which needs the sprite.
 */
#include "Classes/playscene/Lamp.h"

#include "Classes/core/Assets.h"
#include "Classes/popups/Ui.h"

namespace dorvane {
namespace {

constexpr int kFlashFrames = 8;

}  // namespace

Lamp::Lamp(std::string_view stem)
    : darkKey_(std::string(stem) + "_normal"), litKey_(std::string(stem) + "_selected") {}

void Lamp::addTo(Node& parent, std::string_view positionKey) {
    sprite_ = parent.addChild(assets::sprite(darkKey_, positionKey));
    sprite_->setAnchor(ui::kTopLeft);
}

void Lamp::flash() {
    framesLeft_ = kFlashFrames;
    sprite_->setFrame(assets::frame(litKey_));
}

void Lamp::update() {
    // Goes dark on the eighth update after a flash, as the count falls from 1 to 0.
    if (framesLeft_ > 0 && --framesLeft_ == 0) sprite_->setFrame(assets::frame(darkKey_));
}

}  // namespace dorvane
