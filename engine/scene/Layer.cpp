/*
 * Keeps the input dispatcher in step with the stage. Each listenFor method records a wish and
 * calls stageChanged, which registers the recorded wishes while the layer is on the stage and
 * removes the layer otherwise, so a wish may be made before or after entering.
 */
#include "engine/scene/Layer.h"

#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    setContentSize(Director::get().winSize());
    setAnchor({0.5F, 0.5F});
    placeByCorner();
}

Layer::~Layer() {
    InputDispatcher::get().remove(*this);
}

void Layer::listenForSingleTouches(TouchPolicy policy) {
    singleTouches_ = policy;
    stageChanged();
}

void Layer::listenForTouchSets() {
    touchSets_ = true;
    stageChanged();
}

void Layer::listenForBackKey() {
    backKey_ = true;
    stageChanged();
}

void Layer::stageChanged() {
    auto& input = InputDispatcher::get();
    if (!isOnStage()) {
        input.remove(*this);
        return;
    }
    if (singleTouches_) input.addSingleTouchListener(*this, *singleTouches_);
    if (touchSets_) input.addTouchSetListener(*this);
    if (backKey_) input.addBackKeyListener(*this);
}

}  // namespace engine
