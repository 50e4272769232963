/*
 * Routes touches and the back key to registered listeners. When a finger goes down, dispatch()
 * settles who gets that touch and stores them in contacts_ under its id. Later phases go to those
 * listeners alone, until an end or a cancel removes the contact. Lists and contacts share the same
 * Entry objects, so when remove() clears an entry's listener, each holder sees it.
 */
#include "engine/input/InputDispatcher.h"

#include <algorithm>

namespace engine {
namespace {

// Makes one call on a listener, if it still listens, and keeps it alive meanwhile.
template <class Call>
void callIfListening(InputListener* listener, Call call) {
    if (!listener || !listener->acceptsInput()) return;
    const CallScope scope;
    const Ref<Object> alive(&listener->lifetime());
    call(*listener);
}

}  // namespace

InputDispatcher& InputDispatcher::get() {
    static auto* instance = new InputDispatcher;
    return *instance;
}

bool InputDispatcher::holds(const Listeners& listeners, const InputListener& listener) {
    return std::ranges::any_of(listeners, [&](const auto& entry) { return entry->listener == &listener; });
}

void InputDispatcher::addSingleTouchListener(InputListener& listener, TouchPolicy policy) {
    if (holds(singleTouch_, listener)) return;
    // Lower priorities come first, and among equals the newest does: adding A at 0, B at 0 and C
    // at -1 gives the order C, B, A.
    const auto place = std::ranges::find_if(
        singleTouch_, [&](const auto& entry) { return entry->policy.priority >= policy.priority; });
    singleTouch_.insert(place, std::make_shared<Entry>(Entry{&listener, policy}));
}

void InputDispatcher::addTouchSetListener(InputListener& listener) {
    if (holds(touchSets_, listener)) return;
    // The newest set listener goes first, whereas back-key listeners are kept in the order they
    // were added.
    touchSets_.insert(touchSets_.begin(), std::make_shared<Entry>(Entry{&listener, {}}));
}

void InputDispatcher::addBackKeyListener(InputListener& listener) {
    if (!holds(backKey_, listener)) backKey_.push_back(std::make_shared<Entry>(Entry{&listener, {}}));
}

void InputDispatcher::remove(InputListener& listener) {
    for (Listeners* listeners : {&singleTouch_, &touchSets_, &backKey_}) {
        // A delivery under way and the touches that are down still hold the entry, and see that it is empty.
        for (const auto& entry : *listeners) {
            if (entry->listener == &listener) entry->listener = nullptr;
        }
        std::erase_if(*listeners, [](const auto& entry) { return !entry->listener; });
    }
}

void InputDispatcher::dispatch(TouchPhase phase, const Touch& touch) {
    if (phase == TouchPhase::Began) {
        // A host may have lost the end of this finger's last touch.
        dispatch(TouchPhase::Cancelled, touch);
        // Copied before the offer, so a set listener that a touchBegan() handler adds does not get
        // this touch.
        const Listeners sets = touchSets_;
        Contact contact = offer(touch);
        // For a swallowed touch the sets stay empty, which keeps its later phases from them as
        // well.
        if (!contact.swallowed) contact.sets = sets;
        contacts_[touch.id] = contact;
        deliverToSets(contact.sets, phase, touch);
        return;
    }

    const auto down = contacts_.find(touch.id);
    if (down == contacts_.end()) return;
    // The copy lets handlers change contacts_ during delivery. On an end or a cancel the contact
    // is erased before anyone is called, so a nested dispatch for the same finger finds nothing to
    // deliver twice.
    const Contact contact = down->second;
    if (phase != TouchPhase::Moved) contacts_.erase(down);
    deliverToClaimants(contact.claimants, phase, touch);
    deliverToSets(contact.sets, phase, touch);
}

InputDispatcher::Contact InputDispatcher::offer(const Touch& touch) const {
    Contact contact;
    contact.start = touch;
    // Walks a copy, since touchBegan() may add or remove listeners. One removed meanwhile has an
    // empty entry and is passed over.
    for (const auto& entry : Listeners(singleTouch_)) {
        callIfListening(entry->listener, [&](InputListener& listener) {
            if (!listener.touchBegan(touch)) return;
            contact.claimants.push_back(entry);
            // A claimant that does not swallow lets the offer go on, so one touch can have several
            // claimants. The first that swallows ends it.
            contact.swallowed = entry->policy.swallows;
        });
        if (contact.swallowed) break;
    }
    return contact;
}

void InputDispatcher::deliverToClaimants(const Listeners& claimants, TouchPhase phase, const Touch& touch) {
    for (const auto& entry : claimants) {
        InputListener* listener = entry->listener;
        // Removed since it claimed the touch.
        if (!listener) continue;
        const CallScope scope;
        const Ref<Object> alive(&listener->lifetime());
        // A listener that was blocked under the finger must still learn that its touch is over.
        if (phase == TouchPhase::Cancelled || !listener->acceptsInput()) {
            listener->touchCancelled(touch);
        } else if (phase == TouchPhase::Moved) {
            listener->touchMoved(touch);
        } else {
            listener->touchEnded(touch);
        }
    }
}

void InputDispatcher::deliverToSets(const Listeners& sets, TouchPhase phase, const Touch& touch) {
    const std::span touches(&touch, 1);
    for (const auto& entry : sets) {
        callIfListening(entry->listener, [&](InputListener& listener) {
            if (phase == TouchPhase::Began) listener.touchesBegan(touches);
            if (phase == TouchPhase::Moved) listener.touchesMoved(touches);
            // A cancelled touch matches none of the three phases, so set listeners get no call for
            // it.
            if (phase == TouchPhase::Ended) listener.touchesEnded(touches);
        });
    }
}

void InputDispatcher::dispatchBackKey() {
    // Who is blocked is settled first: a handler that closes a dialog must not pass the key to what lay under
    // it.
    Listeners listening = backKey_;
    // The pointer needs no null check here, because remove() takes cleared entries out of
    // backKey_. In the loop below an earlier handler may have cleared one, and callIfListening()
    // tests for that.
    std::erase_if(listening, [](const auto& entry) { return !entry->listener->acceptsInput(); });
    for (const auto& entry : listening) {
        callIfListening(entry->listener, [](InputListener& listener) { listener.backKeyPressed(); });
    }
}

// Each pass erases the first contact before it calls anyone, which is what moves the loop on. The
// touch is passed as a copy because the stored one goes away with its contact. Listeners see the
// touch as it was when the finger went down.
void InputDispatcher::cancelTouches() {
    while (!contacts_.empty()) dispatch(TouchPhase::Cancelled, Touch(contacts_.begin()->second.start));
}

}  // namespace engine
