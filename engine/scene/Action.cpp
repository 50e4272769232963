/*
 * Implements the actions as small state machines: begin() resets one, then advance() feeds it
 * seconds until it answers with those it did not need. Timed keeps the clock for changes that
 * last, and its subclasses only note a starting value and set the node. Sequence and RepeatForever
 * drive other actions and carry spare seconds from one run to the next. Since begin() resets
 * everything, one object can run many times.
 */
#include "engine/scene/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine::action {
namespace {

// Durations are floats, so 0.4 s is a hair more than 24 steps; it must not take a 25th.
constexpr double kSlackSeconds = 1e-4;

class Timed : public Action {
public:
    explicit Timed(double duration) : duration_(duration) {}

    void begin(Node& node) final {
        elapsed_ = 0;
        start(node);
    }

    std::optional<double> advance(Node& node, double seconds, const Task& /*task*/) final {
        elapsed_ += seconds;
        // A duration of zero fails this test on the first step, so the division below never sees
        // it.
        if (elapsed_ + kSlackSeconds < duration_) {
            show(node, static_cast<float>(elapsed_ / duration_));
            return std::nullopt;
        }
        show(node, 1);
        // Ending within the slack makes the difference slightly negative, hence the clamp. A 0.5 s
        // action that has been given 0.6 s answers 0.1.
        return std::max(0.0, elapsed_ - duration_);
    }

protected:
    double elapsed() const { return elapsed_; }

private:
    // Called at each begin(), so a repeated action reads the node afresh every round.
    virtual void start(Node& node) = 0;
    // `done` runs from 0 to exactly 1.
    virtual void show(Node& node, float done) = 0;

    double duration_;
    double elapsed_ = 0;
};

// std::lerp is exact at both ends.
Point lerp(Point from, Point to, float done) {
    return {std::lerp(from.x, to.x, done), std::lerp(from.y, to.y, done)};
}

class MoveTo final : public Timed {
public:
    MoveTo(float duration, Point target) : Timed(duration), to_(target) {}

private:
    void start(Node& node) override { from_ = node.position(); }
    // The position is written as an absolute value at each step, so a change made by others in the
    // meantime is overwritten.
    void show(Node& node, float done) override { node.setPosition(lerp(from_, to_, done)); }

    Point from_;
    Point to_;
};

class ScaleTo final : public Timed {
public:
    ScaleTo(float duration, Point target) : Timed(duration), to_(target) {}

private:
    void start(Node& node) override { from_ = {node.scale(), node.scaleY()}; }
    void show(Node& node, float done) override {
        const Point scale = lerp(from_, to_, done);
        node.setScale(scale.x, scale.y);
    }

    Point from_;
    Point to_;
};

class RotateBy final : public Timed {
public:
    RotateBy(float duration, float degrees) : Timed(duration), degrees_(degrees) {}

private:
    // Whole turns are dropped, or an endless spin would run out of precision.
    void start(Node& node) override { from_ = std::fmod(node.rotation(), 360.0F); }
    // A node at 725 degrees starts from 5, so a turn by 90 ends at 95, which looks the same as
    // 815.
    void show(Node& node, float done) override { node.setRotation(from_ + degrees_ * done); }

    float from_ = 0;
    float degrees_;
};

class Animate final : public Timed {
public:
    // The base is initialised before animation_, so the delay and the frame count are read before
    // the move empties the parameter.
    explicit Animate(Animation animation)
        : Timed(animation.delay * static_cast<double>(animation.frames.size())),
          animation_(std::move(animation)) {}

private:
    void start(Node& node) override {
        sprite_ = dynamic_cast<Sprite*>(&node);
        // On a node that is not a Sprite, sprite_ stays null and show() does nothing.
        if (ENGINE_REQUIRE(sprite_)) before_ = sprite_->frame();
    }

    void show(Node& /*node*/, float done) override {
        if (!sprite_ || animation_.frames.empty()) return;
        // The last step passes exactly 1. With a delay of zero the first step is also the last, so
        // the division below is not reached.
        if (done == 1) {
            sprite_->setFrame(animation_.restoreFrame ? before_ : animation_.frames.back());
            return;
        }
        // At 0.1 s a frame, 0.25 s gives index 2, the third frame. The slack keeps a sum that
        // falls a hair short of a frame's start from showing the old frame for one more step, and
        // the std::min below keeps the index in range.
        const auto index = static_cast<std::size_t>((elapsed() + kSlackSeconds) / animation_.delay);
        sprite_->setFrame(animation_.frames[std::min(index, animation_.frames.size() - 1)]);
    }

    Animation animation_;
    Sprite* sprite_ = nullptr;
    Ref<SpriteFrame> before_;
};

// Takes no time and hands all its seconds on. The callback runs in advance() rather than begin(),
// because Sequence and RepeatForever look for a cancelled task right after advance().
class Call final : public Action {
public:
    explicit Call(std::function<void()> callback) : callback_(std::move(callback)) {}

    void begin(Node& /*node*/) override {}
    std::optional<double> advance(Node& /*node*/, double seconds, const Task& /*task*/) override {
        callback_();
        return seconds;
    }

private:
    std::function<void()> callback_;
};

// The time that one action leaves over goes to the next, so a sequence lasts the sum of its durations.
class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}

    void begin(Node& node) override {
        current_ = 0;
        if (!actions_.empty()) actions_.front()->begin(node);
    }

    std::optional<double> advance(Node& node, double seconds, const Task& task) override {
        while (current_ < actions_.size()) {
            const auto left = actions_[current_]->advance(node, seconds, task);
            // A callback may just have cancelled the task, so this comes before the next action
            // begins. Answering nothing also keeps an enclosing sequence from going on.
            if (!left || task.isCancelled()) return std::nullopt;
            seconds = *left;
            // The next action begins only now, so it starts from the values that the previous one
            // left on the node.
            if (++current_ < actions_.size()) actions_[current_]->begin(node);
        }
        // An empty sequence gets here at once and gives back all its seconds.
        return seconds;
    }

private:
    std::vector<ActionPtr> actions_;
    std::size_t current_ = 0;
};

class RepeatForever final : public Action {
public:
    explicit RepeatForever(ActionPtr action) : action_(std::move(action)) {}

    void begin(Node& node) override { action_->begin(node); }

    // Never answers with seconds, so nothing placed after it in a sequence is reached.
    std::optional<double> advance(Node& node, double seconds, const Task& task) override {
        while (const auto left = action_->advance(node, seconds, task)) {
            if (task.isCancelled()) break;
            action_->begin(node);
            // An action that takes no time runs once a step.
            if (*left >= seconds) break;
            // The rest shrinks with every round, which ends the loop: a 0.01 s action given 0.025
            // s finishes twice, leaving 0.015 and then 0.005, and its third run starts with 0.005.
            seconds = *left;
        }
        return std::nullopt;
    }

private:
    ActionPtr action_;
};

}  // namespace

ActionPtr moveTo(float duration, Point target) {
    return std::make_unique<MoveTo>(duration, target);
}

ActionPtr scaleTo(float duration, float scale) {
    return scaleTo(duration, scale, scale);
}

ActionPtr scaleTo(float duration, float scaleX, float scaleY) {
    return std::make_unique<ScaleTo>(duration, Point{scaleX, scaleY});
}

ActionPtr rotateBy(float duration, float degrees) {
    return std::make_unique<RotateBy>(duration, degrees);
}

ActionPtr call(std::function<void()> callback) {
    return std::make_unique<Call>(std::move(callback));
}

ActionPtr animate(Animation animation) {
    return std::make_unique<Animate>(std::move(animation));
}

// The action must not be null, since it is called without a test; the same holds for each element
// given to sequence().
ActionPtr repeatForever(ActionPtr action) {
    return std::make_unique<RepeatForever>(std::move(action));
}

ActionPtr sequence(std::vector<ActionPtr> actions) {
    return std::make_unique<Sequence>(std::move(actions));
}

}  // namespace engine::action
