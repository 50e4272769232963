// A node that a game object has put on somebody else's layer. When the object goes, the node leaves the
// layer and its actions end, so no call-back can reach a dead owner. The layer may well go first.
#pragma once

#include <utility>

#include "Classes/core/Prelude.h"
#include "engine/scene/Node.h"

namespace dorvane {

template <class T>
class Placed {
public:
    Placed() = default;
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;
    ~Placed() { reset(); }

    // Takes the place of the node held so far.
    T& place(Ref<T> node, Node& layer, int zOrder) {
        reset();
        node_ = std::move(node);
        return *layer.addChild(node_, zOrder);
    }

    void reset() {
        if (!node_) return;
        node_->cleanup();
        if (node_->parent()) node_->removeFromParent();
        node_ = nullptr;
    }

    T* get() const { return node_.get(); }
    T* operator->() const { return node_.get(); }
    T& operator*() const { return *node_; }
    explicit operator bool() const { return static_cast<bool>(node_); }

private:
    Ref<T> node_;
};

}  // namespace dorvane
