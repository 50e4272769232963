// One element of the scene tree. A node owns its children and draws them over itself, by rising z-order
// and, within one z-order, in the order in which they were added. A child's position is measured from the
// lower-left corner of its parent's box. Colour and opacity are a node's own and do not pass to children.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Action.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class DrawList;

// Whether a removed node's actions and schedules, and its children's, end or wait for its next parent.
enum class Cleanup : bool { No, Yes };

class Node : public Object {
public:
    Node() = default;
    ~Node() override;

    Point position() const { return position_; }
    void setPosition(Point position) { position_ = position; }
    // The point of the box, as fractions of its size, that stands on the position; the node scales and
    // turns about it. The centre for sprites, labels and buttons.
    Point anchor() const { return anchor_; }
    void setAnchor(Point anchor) { anchor_ = anchor; }
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    float scale() const { return scale_.x; }
    float scaleY() const { return scale_.y; }
    void setScale(float scale) { scale_ = {scale, scale}; }
    void setScale(float x, float y) { scale_ = {x, y}; }
    // Degrees, clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    // Multiplies the picture. Its alpha is the opacity, which setColor() leaves alone.
    Color color() const { return color_; }
    void setColor(Color color) { color_ = {color.r, color.g, color.b, color_.a}; }
    std::uint8_t opacity() const { return color_.a; }
    void setOpacity(std::uint8_t opacity) { color_.a = opacity; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // This node and all its ancestors are visible.
    bool isShown() const;

    Transform toParent() const;
    Transform toScreen() const;
    // Whether a point of the screen lies in the node's box.
    bool hitTest(Point screenPoint) const;

    // Both answer the child, borrowed. Without a z-order it keeps the one it last had, at first 0. A child
    // that still has a parent is taken from it without cleanup.
    template <class T>
    T* addChild(const Ref<T>& child) {
        return addChild(child, child->zOrder());
    }
    template <class T>
    T* addChild(const Ref<T>& child, int zOrder) {
        attach(child, zOrder);
        return child.get();
    }
    void removeFromParent(Cleanup cleanup = Cleanup::Yes);
    void removeAllChildren();
    Node* parent() const { return parent_; }
    // In drawing order.
    std::span<const Ref<Node>> children() const { return children_; }
    int zOrder() const { return zOrder_; }

    // The director and addChild() call these; a second call of either does nothing.
    void enterStage();
    void leaveStage();
    bool isOnStage() const { return onStage_; }

    void runAction(ActionPtr action);
    void stopAllActions();
    // Holds this node's own actions and schedules, not its children's, until resume(); entering the stage
    // does not lift it.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Ends every action and schedule of this node and of all below it.
    void cleanup();

    // A blocked node and all below it take no touch and no key.
    void setInputBlocked(bool blocked) { inputBlocked_ = blocked; }
    bool acceptsInput() const;

    void visit(DrawList& list, const Transform& parentToScreen) const;

protected:
    // Run once the node and its children have entered or left the stage. There is no base work to call.
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void draw(DrawList& /*list*/, const Transform& /*toScreen*/) const {}

    // Makes the position place the box's lower-left corner, whatever the anchor.
    void placeByCorner() { placedByCorner_ = true; }

private:
    friend class Timer;

    // Runs before the children follow.
    virtual void stageChanged() {}
    void attach(const Ref<Node>& child, int zOrder);
    static void keepTask(std::vector<Ref<Task>>& tasks, const Ref<Task>& task);

    Point position_;
    Point anchor_;
    Size contentSize_;
    Point scale_{1, 1};
    float rotation_ = 0;
    Color color_ = kWhite;
    int zOrder_ = 0;
    bool visible_ = true;
    bool placedByCorner_ = false;
    bool onStage_ = false;
    bool paused_ = false;
    bool inputBlocked_ = false;

    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    std::vector<Ref<Task>> actions_;
    std::vector<Ref<Task>> schedules_;
};

}  // namespace engine
