/*
 * Keeps a ready-made patch of the frame, computed when the frame or the window changes, so that
 * drawing only has to place it. Setting a frame resets the window to the whole of it.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/DrawList.h"

namespace engine {

Sprite::Sprite(Ref<SpriteFrame> frame) {
    setAnchor({0.5F, 0.5F});
    setFrame(std::move(frame));
}

Ref<Sprite> Sprite::fromFrame(std::string_view frameName) {
    return make<Sprite>(SpriteFrameCache::get().frame(frameName));
}

Ref<Sprite> Sprite::fromFile(std::string_view asset) {
    return fromTexture(TextureCache::get().load(asset));
}

Ref<Sprite> Sprite::fromTexture(const Ref<Texture>& texture) {
    return make<Sprite>(texture ? make<SpriteFrame>(texture) : nullptr);
}

void Sprite::setFrame(Ref<SpriteFrame> frame) {
    frame_ = std::move(frame);
    const Size size = frame_ ? frame_->size() : Size{};
    setContentSize(size);
    window_ = {0, 0, size.width, size.height};
    shown_ = frame_ ? frame_->patch() : Patch{};
}

void Sprite::setWindow(const Rect& window) {
    setContentSize(window.size());
    window_ = window;
    if (!frame_) return;
    // Turned over to y pointing up: in a frame 100 high, a window at y 10 and 30 high starts at
    // 60.
    const Rect clip{window.x, frame_->size().height - window.maxY(), window.width, window.height};
    shown_ = frame_->patch().clippedTo(clip);
    // Moves the cut piece to the node's own origin.
    shown_.area.x -= clip.x;
    shown_.area.y -= clip.y;
}

void Sprite::draw(DrawList& list, const Transform& toScreen) const {
    if (!frame_) return;
    // Maps y to height - y, and is applied before the node's own transform.
    const Transform flip{{1, 0}, {0, -1}, {0, contentSize().height}};
    list.add(frame_->texture(), shown_, flippedY_ ? toScreen * flip : toScreen, color());
}

}  // namespace engine
