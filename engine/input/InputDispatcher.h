// Hands touches and the back key to those that listen: the layers of the scene.
//
// A touch goes first to the single-touch listeners, the lower priority value first and among equals the one
// that registered last; unless one of them swallows it, it then goes to the touch-set listeners, again the
// last registered first. The back key goes to every listener in the order of registering. A listener that
// registers during a delivery gets only later events, and one that leaves gets nothing more.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/InputListener.h"

namespace engine {

class InputDispatcher {
public:
    static InputDispatcher& get();

    // Adding a listener that already listens in that way does nothing.
    void addSingleTouchListener(InputListener& listener, TouchPolicy policy);
    void addTouchSetListener(InputListener& listener);
    void addBackKeyListener(InputListener& listener);
    void remove(InputListener& listener);

    void dispatch(TouchPhase phase, const Touch& touch);
    void dispatchBackKey();
    // Cancels every touch that is still down.
    void cancelTouches();

private:
    struct Entry {
        InputListener* listener = nullptr;  // null once it has left
        TouchPolicy policy;
    };
    using Listeners = std::vector<std::shared_ptr<Entry>>;

    // A touch between its beginning and its end.
    struct Contact {
        Touch start;
        Listeners claimants;
        Listeners sets;  // those that heard it begin
        bool swallowed = false;
    };

    static bool holds(const Listeners& listeners, const InputListener& listener);
    Contact offer(const Touch& touch) const;
    static void deliverToClaimants(const Listeners& claimants, TouchPhase phase, const Touch& touch);
    static void deliverToSets(const Listeners& sets, TouchPhase phase, const Touch& touch);

    Listeners singleTouch_;
    Listeners touchSets_;
    Listeners backKey_;
    std::map<int, Contact> contacts_;
};

}  // namespace engine
