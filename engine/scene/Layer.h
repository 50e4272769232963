// A screen-sized node that can listen for touches and the back key while it is on the stage. Its position
// places its lower-left corner; it scales about its anchor, at first its centre.
#pragma once

#include <optional>
#include <span>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    Layer();
    ~Layer() override;

    // See InputDispatcher for who is asked when.
    void listenForSingleTouches(TouchPolicy policy);
    void listenForTouchSets();
    void listenForBackKey();

    // Single touches. Answering true claims the touch: only then do its moves and its end arrive.
    virtual bool touchBegan(const Touch& /*touch*/) { return false; }
    virtual void touchMoved(const Touch& /*touch*/) {}
    virtual void touchEnded(const Touch& /*touch*/) {}
    virtual void touchCancelled(const Touch& /*touch*/) {}

    // Touch sets: every touch of an event that no single-touch listener swallowed.
    virtual void touchesBegan(std::span<const Touch> /*touches*/) {}
    virtual void touchesMoved(std::span<const Touch> /*touches*/) {}
    virtual void touchesEnded(std::span<const Touch> /*touches*/) {}

    virtual void backKeyPressed() {}

private:
    void stageChanged() final;

    std::optional<TouchPolicy> singleTouches_;
    bool touchSets_ = false;
    bool backKey_ = false;
};

}  // namespace engine
