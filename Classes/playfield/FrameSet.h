// The numbered pictures of one kind of fish or coin. They are looked up by name once and shared by all of
// the kind that are alive, so no step searches the frame cache; with the last of them the pictures are let
// go.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "Classes/core/Prelude.h"
#include "engine/assets/SpriteFrame.h"

namespace dorvane {

class FrameSet {
public:
    // The pictures 1 to `count` of the key, whose atlas must be loaded.
    FrameSet(std::string_view key, int count);

    // Counted from 0; past the end it stays on the last picture.
    const Ref<SpriteFrame>& operator[](std::size_t index) const;

    // Whether the next set of this key would share pictures already looked up.
    static bool isFramesInit(std::string_view key);
    // Makes new sets look their pictures up again, for when the atlases are reloaded.
    static void reloadAll();

private:
    std::shared_ptr<const std::vector<Ref<SpriteFrame>>> frames_;
};

}  // namespace dorvane
