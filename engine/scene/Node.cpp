/*
 * Keeps the scene tree, its coordinates and its time on the stage. Stage changes run down the
 * tree: a node is marked and told first, then its children follow, and its own onEnter or onExit
 * comes last. Drawing multiplies transforms on the way down, while toScreen does the same by
 * climbing to the root. Actions run as scheduler tasks that the node also lists, so that it can
 * cancel them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

class ActionTask final : public Task {
public:
    // The action begins here, within runAction, and not at its first step.
    ActionTask(Node& node, ActionPtr action) : Task(&node), action_(std::move(action)) {
        action_->begin(node);
    }

private:
    void step() override {
        // An action that answers true is over, and its task cancels itself.
        if (action_->advance(*owner(), 1.0 / kStepsPerSecond, *this)) cancel();
    }

    ActionPtr action_;
};

void cancelAll(std::vector<Ref<Task>>& tasks) {
    for (const auto& task : tasks) task->cancel();
    tasks.clear();
}

}  // namespace

Node::~Node() {
    cancelAll(actions_);
    cancelAll(schedules_);
    // A child may outlive this node if someone else holds it, and its plain parent pointer would
    // then dangle.
    for (const auto& child : children_) child->parent_ = nullptr;
}

bool Node::isShown() const {
    return visible_ && (!parent_ || parent_->isShown());
}

bool Node::acceptsInput() const {
    return !inputBlocked_ && (!parent_ || parent_->acceptsInput());
}

Transform Node::toParent() const {
    Transform transform{{scale_.x, 0}, {0, scale_.y}, {}};
    if (rotation_ != 0) {
        const float radians = rotation_ * (std::numbers::pi_v<float> / 180);
        const float sine = std::sin(radians);
        const float cosine = std::cos(radians);
        // The y axis points up, so at 90 degrees the x axis becomes (0, -1), pointing down: a
        // clockwise turn.
        transform.xAxis = Point{cosine, -sine} * scale_.x;
        transform.yAxis = Point{sine, cosine} * scale_.y;
    }
    const Point pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // The origin is still zero here, so apply() only scales and turns the pivot. A 100 by 40 box,
    // anchored at its centre, at scale 2 and position (200, 100), has its pivot at (50, 20), which
    // becomes (100, 40), so the origin is (100, 60). Placed by its corner, it is (150, 80).
    transform.origin = (placedByCorner_ ? position_ + pivot : position_) - transform.apply(pivot);
    return transform;
}

Transform Node::toScreen() const {
    return parent_ ? parent_->toScreen() * toParent() : toParent();
}

bool Node::hitTest(Point screenPoint) const {
    // Taking the point into the node's own coordinates lets a plain rectangle test serve a turned
    // or scaled box.
    return Rect{0, 0, contentSize_.width, contentSize_.height}.contains(toScreen().unapply(screenPoint));
}

void Node::attach(const Ref<Node>& child, int zOrder) {
    child->removeFromParent(Cleanup::No);
    child->parent_ = this;
    child->zOrder_ = zOrder;
    // The upper bound puts the child after those of equal z-order: a new 0 among 0, 0, 1 goes
    // third.
    const auto place =
        std::ranges::upper_bound(children_, zOrder, {}, [](const Ref<Node>& node) { return node->zOrder_; });
    children_.insert(place, child);
    if (onStage_) child->enterStage();
}

void Node::removeFromParent(Cleanup cleanup) {
    if (!parent_) return;
    // The parent's list may hold the last reference, so this one keeps the node alive through the
    // hooks below.
    Ref<Node> self(this);
    std::erase(std::exchange(parent_, nullptr)->children_, self);
    leaveStage();
    if (cleanup == Cleanup::Yes) this->cleanup();
    CallScope::releaseAfterCall(std::move(self));
}

void Node::removeAllChildren() {
    while (!children_.empty()) children_.back()->removeFromParent();
}

// Both walk a copy of the children, because their hooks may add and remove siblings.
void Node::enterStage() {
    if (std::exchange(onStage_, true)) return;
    stageChanged();
    for (const auto& child : std::vector(children_)) {
        // An earlier hook may have taken this child away or this node off the stage, so both are
        // checked again for each child.
        if (onStage_ && child->parent_ == this) child->enterStage();
    }
    if (onStage_) onEnter();
}

void Node::leaveStage() {
    if (!std::exchange(onStage_, false)) return;
    stageChanged();
    for (const auto& child : std::vector(children_)) {
        if (child->parent_ == this) child->leaveStage();
    }
    onExit();
}

void Node::keepTask(std::vector<Ref<Task>>& tasks, const Ref<Task>& task) {
    // Finished tasks are dropped here, so the list does not grow with every action ever run.
    std::erase_if(tasks, [](const Ref<Task>& old) { return old->isCancelled(); });
    tasks.push_back(task);
}

void Node::runAction(ActionPtr action) {
    const Ref<Task> task = make<ActionTask>(*this, std::move(action));
    keepTask(actions_, task);
    Scheduler::get().add(Scheduler::Phase::Actions, task);
}

void Node::stopAllActions() {
    cancelAll(actions_);
}

void Node::cleanup() {
    cancelAll(actions_);
    cancelAll(schedules_);
    for (const auto& child : children_) child->cleanup();
}

void Node::visit(DrawList& list, const Transform& parentToScreen) const {
    if (!visible_) return;
    const Transform transform = parentToScreen * toParent();
    draw(list, transform);
    for (const auto& child : children_) child->visit(list, transform);
}

}  // namespace engine
