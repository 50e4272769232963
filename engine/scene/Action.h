// Timed changes to a node, started with Node::runAction. Each begins from the value that the node has when
// its turn comes and ends exactly on its target. Durations are in seconds.
//
//     panel->runAction(action::sequence(action::scaleTo(0.4F, 0.1F), action::call([this] { closed(); })));
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Task;

class Action {
public:
    virtual ~Action() = default;

    virtual void begin(Node& node) = 0;
    // Answers nothing while it goes on, and the seconds that it did not need once it is done. A call-back
    // may cancel the task, and then nothing more must happen.
    virtual std::optional<double> advance(Node& node, double seconds, const Task& task) = 0;
};

using ActionPtr = std::unique_ptr<Action>;

namespace action {

ActionPtr moveTo(float duration, Point target);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float scaleX, float scaleY);
// Clockwise.
ActionPtr rotateBy(float duration, float degrees);
ActionPtr call(std::function<void()> callback);
// For a Sprite.
ActionPtr animate(Animation animation);
ActionPtr repeatForever(ActionPtr action);
ActionPtr sequence(std::vector<ActionPtr> actions);

template <class... More>
ActionPtr sequence(ActionPtr first, More... more) {
    std::vector<ActionPtr> actions;
    actions.push_back(std::move(first));
    (actions.push_back(std::move(more)), ...);
    return sequence(std::move(actions));
}

}  // namespace action
}  // namespace engine
