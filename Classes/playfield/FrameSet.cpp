#include "Classes/playfield/FrameSet.h"

#include <algorithm>
#include <map>
#include <string>

#include "Classes/core/ResourceManager.h"

namespace dorvane {
namespace {

using Frames = std::vector<Ref<SpriteFrame>>;

// Weak, so that no texture stays loaded for a kind of which none is alive. Never destroyed: the game may
// still run on another thread while the process exits.
std::map<std::string, std::weak_ptr<const Frames>, std::less<>>& knownSets() {
    static auto* const sets = new std::map<std::string, std::weak_ptr<const Frames>, std::less<>>;
    return *sets;
}

std::shared_ptr<const Frames> findSet(std::string_view key) {
    const auto known = knownSets().find(key);
    return known == knownSets().end() ? nullptr : known->second.lock();
}

}  // namespace

FrameSet::FrameSet(std::string_view key, int count) : frames_(findSet(key)) {
    if (frames_) return;

    Frames frames = ResourceManager::getAnimationFrames(key, 1, count).frames;
    // Missing pictures have been reported; the fish swims on unseen.
    frames.resize(std::max(count, 1));
    frames_ = std::make_shared<const Frames>(std::move(frames));
    knownSets()[std::string(key)] = frames_;
}

const Ref<SpriteFrame>& FrameSet::operator[](std::size_t index) const {
    return (*frames_)[std::min(index, frames_->size() - 1)];
}

bool FrameSet::isFramesInit(std::string_view key) {
    return findSet(key) != nullptr;
}

void FrameSet::reloadAll() {
    knownSets().clear();
}

}  // namespace dorvane
