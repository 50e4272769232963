/*
 * Builds named frames from atlas property lists and finds them again by name. addAtlas has
 * readAtlas load the list and its textures, and readFrame turns each entry's pixels into design
 * units and texture fractions. The atlases stay in one list, the last added first, and that order
 * decides which frame find() and frame() return. A patch can also be clipped, with its texture
 * part cut to match.
 */
#include "engine/assets/SpriteFrame.h"

#include <algorithm>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// An atlas entry is in pixels with y down: "x", "y", "width" and "height" cut the trimmed picture from
// texture number "page"; "left" and "top" place it in the whole frame of "sourceWidth" by "sourceHeight".
Ref<SpriteFrame> readFrame(const std::string& name, const Dictionary& entry,
                           const std::vector<Ref<Texture>>& pages, double atlasScale) {
    const double page = entry.number("page").value_or(0);
    const double scale = entry.number("scale").value_or(atlasScale);
    // Written as a negated test so that NaN fails as well. A fraction is cut off below: page 1.9
    // of two is page 1.
    if (!(page >= 0 && page < static_cast<double>(pages.size()) && scale > 0)) return nullptr;
    const Ref<Texture>& texture = pages[static_cast<std::size_t>(page)];
    if (!texture || !entry.number("sourceWidth") || !entry.number("sourceHeight")) return nullptr;

    const auto per = [&](const char* key, double divisor) {
        return static_cast<float>(entry.number(key).value_or(0) / divisor);
    };
    const ImageInfo& pixels = texture->info();
    const Size size{per("sourceWidth", scale), per("sourceHeight", scale)};
    const float height = per("height", scale);
    // Turns y from down to up. With scale 2, sourceHeight 100, top 10 and height 60, the frame is
    // 50 high and the picture lies from 50 - 5 - 30 = 15 up to 45.
    const Rect area{per("left", scale), size.height - per("top", scale) - height, per("width", scale),
                    height};
    const Rect uv{per("x", pixels.width), per("y", pixels.height), per("width", pixels.width),
                  per("height", pixels.height)};
    return make<SpriteFrame>(name, texture, size, Patch{area, uv});
}

}  // namespace

Point Patch::uvAt(Point p) const {
    // Texture fractions run down while y runs up, so the distance is taken from maxY. The area
    // must have a width and a height, or this divides by zero.
    return {uv.x + (p.x - area.x) / area.width * uv.width,
            uv.y + (area.maxY() - p.y) / area.height * uv.height};
}

Patch Patch::clippedTo(const Rect& clip) const {
    const Point topLeft{std::max(area.x, clip.x), std::min(area.maxY(), clip.maxY())};
    const Point bottomRight{std::min(area.maxX(), clip.maxX()), std::max(area.y, clip.y)};
    // Touching edges count as outside. A patch without area stops here too, before uvAt() could
    // divide by its zero side.
    if (topLeft.x >= bottomRight.x || bottomRight.y >= topLeft.y) return {};

    const Point from = uvAt(topLeft);
    const Point to = uvAt(bottomRight);
    return {{topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y},
            {from.x, from.y, to.x - from.x, to.y - from.y}};
}

SpriteFrame::SpriteFrame(std::string name, Ref<Texture> texture, Size size, Patch patch)
    : name_(std::move(name)), texture_(std::move(texture)), size_(size), patch_(patch) {}

// The name is the path after its last slash; without one, npos + 1 wraps to 0 and keeps the whole
// path. The texture must not be null.
SpriteFrame::SpriteFrame(const Ref<Texture>& texture)
    : SpriteFrame(texture->path().substr(texture->path().rfind('/') + 1), texture, texture->size(),
                  {{0, 0, texture->size().width, texture->size().height}, {0, 0, 1, 1}}) {}

SpriteFrameCache& SpriteFrameCache::get() {
    static auto* instance = new SpriteFrameCache;
    return *instance;
}

SpriteFrameCache::Frames SpriteFrameCache::readAtlas(std::string_view asset, Decode decode) {
    const Dictionary atlas = Dictionary::load(asset);
    const Dictionary* metadata = atlas.dictionary("metadata");
    const Dictionary* entries = atlas.dictionary("frames");
    if (!metadata || !entries || !metadata->texts("textures")) {
        reportMissing("property list", asset);
        return {};
    }

    std::vector<Ref<Texture>> pages;
    // A texture that fails to load leaves a null here, which keeps the later page numbers right;
    // readFrame then drops its frames.
    for (const std::string& file : *metadata->texts("textures"))
        pages.push_back(TextureCache::get().load(file, decode));
    const double scale = metadata->number("scale").value_or(kPixelsPerUnit);

    Frames frames;
    for (const std::string& name : entries->keys()) {
        const Dictionary* entry = entries->dictionary(name);
        if (auto frame = entry ? readFrame(name, *entry, pages, scale) : nullptr) frames.emplace(name, frame);
    }
    return frames;
}

void SpriteFrameCache::addAtlas(std::string_view asset, Decode decode) {
    const auto loaded = std::ranges::find(atlases_, asset, &Atlas::name);
    if (loaded == atlases_.end()) {
        // Starts at 0 because the count is raised below in both cases. A list that could not be
        // read is kept too, with no frames, so adds and removes still balance.
        atlases_.insert(atlases_.begin(), {std::string(asset), 0, readAtlas(asset, decode)});
    } else {
        // The others keep their order: adding C again to A, B, C gives C, A, B.
        std::rotate(atlases_.begin(), loaded, loaded + 1);
    }
    ++atlases_.front().loads;
}

void SpriteFrameCache::removeAtlas(std::string_view asset) {
    const auto loaded = std::ranges::find(atlases_, asset, &Atlas::name);
    if (loaded == atlases_.end() || --loaded->loads > 0) return;

    // The atlas's pictures go with it, as soon as no sprite shows them any more.
    for (const auto& [name, frame] : loaded->frames) TextureCache::get().remove(frame->texture());
    atlases_.erase(loaded);
}

void SpriteFrameCache::removeAll() {
    atlases_.clear();
}

bool SpriteFrameCache::hasAtlas(std::string_view asset) const {
    return std::ranges::find(atlases_, asset, &Atlas::name) != atlases_.end();
}

Ref<SpriteFrame> SpriteFrameCache::frame(std::string_view name) const {
    SpriteFrame* found = find(name);
    if (!found) reportMissing("frame", name);
    return found;
}

// The pointer is borrowed: it holds while the atlas is loaded or someone else owns the frame.
// frame() returns an owning Ref instead.
SpriteFrame* SpriteFrameCache::find(std::string_view name) const {
    for (const Atlas& atlas : atlases_) {
        if (const auto entry = atlas.frames.find(name); entry != atlas.frames.end())
            return entry->second.get();
    }
    return nullptr;
}

}  // namespace engine
