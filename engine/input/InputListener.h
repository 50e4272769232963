// What the dispatcher asks of one who listens for touches and the back key. The layers of the scene are the
// listeners; they live above this folder, so the dispatcher knows them only by these calls.
#pragma once

#include <span>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

class InputListener {
public:
    InputListener(const InputListener&) = delete;
    InputListener& operator=(const InputListener&) = delete;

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

    // A listener that is blocked for now hears nothing, though it stays registered.
    virtual bool acceptsInput() const = 0;
    // What is kept alive while the listener is called, so that a handler may remove it.
    virtual Object& lifetime() = 0;

protected:
    InputListener() = default;
    ~InputListener() = default;
};

}  // namespace engine
