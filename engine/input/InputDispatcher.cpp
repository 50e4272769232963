#include "engine/input/InputDispatcher.h"

#include <algorithm>

#include "engine/scene/Layer.h"

namespace engine {
namespace {

// Makes one call on a layer, if it still listens, and keeps it alive meanwhile.
template <class Call>
void callIfListening(Layer* layer, Call call) {
    if (!layer || !layer->acceptsInput()) return;
    const CallScope scope;
    const Ref<Layer> alive(layer);
    call(*layer);
}

}  // namespace

InputDispatcher& InputDispatcher::get() {
    static auto* instance = new InputDispatcher;
    return *instance;
}

bool InputDispatcher::holds(const Listeners& listeners, const Layer& layer) {
    return std::ranges::any_of(listeners, [&](const auto& listener) { return listener->layer == &layer; });
}

void InputDispatcher::addSingleTouchListener(Layer& layer, TouchPolicy policy) {
    if (holds(singleTouch_, layer)) return;
    const auto place = std::ranges::find_if(
        singleTouch_, [&](const auto& listener) { return listener->policy.priority >= policy.priority; });
    singleTouch_.insert(place, std::make_shared<Listener>(Listener{&layer, policy}));
}

void InputDispatcher::addTouchSetListener(Layer& layer) {
    if (holds(touchSets_, layer)) return;
    touchSets_.insert(touchSets_.begin(), std::make_shared<Listener>(Listener{&layer, {}}));
}

void InputDispatcher::addBackKeyListener(Layer& layer) {
    if (!holds(backKey_, layer)) backKey_.push_back(std::make_shared<Listener>(Listener{&layer, {}}));
}

void InputDispatcher::remove(Layer& layer) {
    for (Listeners* listeners : {&singleTouch_, &touchSets_, &backKey_}) {
        // A delivery under way and the touches that are down still hold the entry, and see that it is empty.
        for (const auto& listener : *listeners) {
            if (listener->layer == &layer) listener->layer = nullptr;
        }
        std::erase_if(*listeners, [](const auto& listener) { return !listener->layer; });
    }
}

void InputDispatcher::dispatch(TouchPhase phase, const Touch& touch) {
    if (phase == TouchPhase::Began) {
        // A host may have lost the end of this finger's last touch.
        dispatch(TouchPhase::Cancelled, touch);
        const Listeners sets = touchSets_;
        Contact contact = offer(touch);
        if (!contact.swallowed) contact.sets = sets;
        contacts_[touch.id] = contact;
        deliverToSets(contact.sets, phase, touch);
        return;
    }

    const auto down = contacts_.find(touch.id);
    if (down == contacts_.end()) return;
    const Contact contact = down->second;
    if (phase != TouchPhase::Moved) contacts_.erase(down);
    deliverToClaimants(contact.claimants, phase, touch);
    deliverToSets(contact.sets, phase, touch);
}

InputDispatcher::Contact InputDispatcher::offer(const Touch& touch) const {
    Contact contact;
    contact.start = touch;
    for (const auto& listener : Listeners(singleTouch_)) {
        callIfListening(listener->layer, [&](Layer& layer) {
            if (!layer.touchBegan(touch)) return;
            contact.claimants.push_back(listener);
            contact.swallowed = listener->policy.swallows;
        });
        if (contact.swallowed) break;
    }
    return contact;
}

void InputDispatcher::deliverToClaimants(const Listeners& claimants, TouchPhase phase, const Touch& touch) {
    for (const auto& listener : claimants) {
        if (!listener->layer) continue;
        const CallScope scope;
        const Ref<Layer> layer(listener->layer);
        // A layer that was blocked under the finger must still learn that its touch is over.
        if (phase == TouchPhase::Cancelled || !layer->acceptsInput()) {
            layer->touchCancelled(touch);
        } else if (phase == TouchPhase::Moved) {
            layer->touchMoved(touch);
        } else {
            layer->touchEnded(touch);
        }
    }
}

void InputDispatcher::deliverToSets(const Listeners& sets, TouchPhase phase, const Touch& touch) {
    const std::span touches(&touch, 1);
    for (const auto& listener : sets) {
        callIfListening(listener->layer, [&](Layer& layer) {
            if (phase == TouchPhase::Began) layer.touchesBegan(touches);
            if (phase == TouchPhase::Moved) layer.touchesMoved(touches);
            if (phase == TouchPhase::Ended) layer.touchesEnded(touches);
        });
    }
}

void InputDispatcher::dispatchBackKey() {
    // Who is blocked is settled first: a handler that closes a dialog must not pass the key to what lay under
    // it.
    Listeners listening = backKey_;
    std::erase_if(listening, [](const auto& listener) { return !listener->layer->acceptsInput(); });
    for (const auto& listener : listening) {
        callIfListening(listener->layer, [](Layer& layer) { layer.backKeyPressed(); });
    }
}

void InputDispatcher::cancelTouches() {
    while (!contacts_.empty()) dispatch(TouchPhase::Cancelled, Touch(contacts_.begin()->second.start));
}

}  // namespace engine
