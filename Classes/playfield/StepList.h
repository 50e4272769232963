// The way every list in the sea is stepped. It loses at most one finished object a frame, and whatever is
// behind that object waits a frame; the slight stagger is part of how the game feels.
#pragma once

#include <vector>

#include "Classes/core/Prelude.h"

namespace dorvane {

// Steps the objects in order up to the first that isDone(), and removes that one. Answers whether it did.
template <class T>
bool stepUntilFinished(std::vector<Ref<T>>& list, float dt) {
    for (auto object = list.begin(); object != list.end(); ++object) {
        if ((*object)->isDone()) {
            list.erase(object);
            return true;
        }
        (*object)->update(dt);
    }
    return false;
}

}  // namespace dorvane
