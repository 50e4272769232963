// Pictures cut from textures, and the cache that finds them by name in the loaded atlases.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// A part of a picture that can be drawn: where it lies in the picture, in design units from the bottom
// left, and in the texture, as fractions from the top left.
struct Patch {
    Rect area;
    Rect uv;

    // The place in the texture of a point of the picture.
    Point uvAt(Point p) const;
    // What of this patch lies inside the rectangle; it may have no area.
    Patch clippedTo(const Rect& clip) const;
};

// One picture. Its clear margin may have been trimmed away; size() is the whole of it all the same.
class SpriteFrame : public Object {
public:
    SpriteFrame(std::string name, Ref<Texture> texture, Size size, Patch patch);
    // The whole texture.
    explicit SpriteFrame(const Ref<Texture>& texture);

    const std::string& name() const { return name_; }
    Texture& texture() const { return *texture_; }
    Size size() const { return size_; }
    const Patch& patch() const { return patch_; }

private:
    std::string name_;
    Ref<Texture> texture_;
    Size size_;
    Patch patch_;
};

// Frames to be shown one after another.
struct Animation {
    std::vector<Ref<SpriteFrame>> frames;
    float delay = 0;            // seconds a frame
    bool restoreFrame = false;  // a run ends by showing the frame that the sprite had before it
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& get();

    // Loads are counted: an atlas stays until it has been removed as often as it was added, so a dialog
    // cannot take away what its screen loaded. Where two atlases hold a name, the one added last answers.
    void addAtlas(std::string_view asset, Decode decode = Decode::Ahead);
    void removeAtlas(std::string_view asset);
    void removeAll();
    bool hasAtlas(std::string_view asset) const;

    // Reported and null when no loaded atlas holds it.
    Ref<SpriteFrame> frame(std::string_view name) const;
    // The same without the report.
    SpriteFrame* find(std::string_view name) const;

private:
    using Frames = std::map<std::string, Ref<SpriteFrame>, std::less<>>;
    struct Atlas {
        std::string name;
        int loads = 0;
        Frames frames;
    };

    static Frames readAtlas(std::string_view asset, Decode decode);

    std::vector<Atlas> atlases_;  // the one added last comes first
};

}  // namespace engine
