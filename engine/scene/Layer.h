// A screen-sized node that can listen for touches and the back key while it is on the stage. Its position
// places its lower-left corner; it scales about its anchor, at first its centre.
#pragma once

#include <optional>

#include "engine/input/InputListener.h"
#include "engine/scene/Node.h"

namespace engine {

// The touch and back-key handlers that a layer may override are those of InputListener.
class Layer : public Node, public InputListener {
public:
    Layer();
    ~Layer() override;

    // See InputDispatcher for who is asked when.
    void listenForSingleTouches(TouchPolicy policy);
    void listenForTouchSets();
    void listenForBackKey();

    bool acceptsInput() const override { return Node::acceptsInput(); }

private:
    Object& lifetime() override { return *this; }
    void stageChanged() final;

    std::optional<TouchPolicy> singleTouches_;
    bool touchSets_ = false;
    bool backKey_ = false;
};

}  // namespace engine
