// A node that shows one frame and takes its size. With a null frame it shows nothing and has no size.
#pragma once

#include <string_view>

#include "engine/assets/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    explicit Sprite(Ref<SpriteFrame> frame);

    // A frame of the loaded atlases.
    static Ref<Sprite> fromFrame(std::string_view frameName);
    // A picture file among the assets.
    static Ref<Sprite> fromFile(std::string_view asset);
    static Ref<Sprite> fromTexture(const Ref<Texture>& texture);

    SpriteFrame* frame() const { return frame_.get(); }
    // Shows the whole of the frame.
    void setFrame(Ref<SpriteFrame> frame);

    // Shows only this part of the frame and takes its size. As in a picture file, the window is measured
    // from the frame's top-left corner with y pointing down, but in design units.
    void setWindow(const Rect& window);
    Rect window() const { return window_; }

    // Upside down within its box.
    bool isFlippedY() const { return flippedY_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }

private:
    void draw(DrawList& list, const Transform& toScreen) const override;

    Ref<SpriteFrame> frame_;
    Rect window_;
    Patch shown_;
    bool flippedY_ = false;
};

}  // namespace engine
