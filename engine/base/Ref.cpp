#include "engine/base/Ref.h"

#include <limits>
#include <vector>

namespace engine {
namespace {

int openScopes = 0;

std::vector<Ref<Object>>& heldUntilReturn() {
    static auto* held = new std::vector<Ref<Object>>;
    return *held;
}

}  // namespace

void Object::release() const {
    if (--owners_ > 0) return;
    // A destructor that briefly holds `this` must not start a second destruction.
    owners_ = std::numeric_limits<int>::max() / 2;
    delete this;
}

CallScope::CallScope() {
    ++openScopes;
}

CallScope::~CallScope() {
    // The scope stays open meanwhile, because a destructor may remove further nodes.
    auto& held = heldUntilReturn();
    while (openScopes == 1 && !held.empty()) {
        const Ref<Object> last = std::move(held.back());
        held.pop_back();
    }
    --openScopes;
}

void CallScope::releaseAfterCall(Ref<Object> object) {
    if (openScopes > 0) heldUntilReturn().push_back(std::move(object));
}

}  // namespace engine
