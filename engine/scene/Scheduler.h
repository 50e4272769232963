// Game time. It moves in fixed steps of 1/60 s and is counted, never measured, so nothing drifts. In each
// step all actions advance and then all timers, each group in the order in which it was started. What is
// started during a step first runs in the next.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

inline constexpr int kStepsPerSecond = 60;
inline constexpr float kStepSeconds = 1.0F / kStepsPerSecond;

// Something that wants every step until it is cancelled.
class Task : public Object {
public:
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

protected:
    // A task with an owner waits while that node is paused or off the stage.
    explicit Task(Node* owner) : owner_(owner) {}
    Node* owner() const { return owner_; }

private:
    friend class Scheduler;
    virtual void step() = 0;

    Node* owner_;
    bool cancelled_ = false;
};

class Scheduler {
public:
    enum class Phase { Actions, Timers };

    static Scheduler& get();

    void add(Phase phase, Ref<Task> task);
    void step();

private:
    static void stepTasks(std::vector<Ref<Task>>& tasks, std::size_t count);

    std::vector<Ref<Task>> actions_;
    std::vector<Ref<Task>> timers_;
};

// A repeating call that lasts until it is stopped, started anew or destroyed; its own call may do any of
// these. Make it a member of the object that it calls:
//
//     secondsTimer_.start(this, 1.0F, [this](float dt) { onSecondsEvent(dt); });
class Timer {
public:
    using Callback = std::function<void(float seconds)>;

    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { stop(); }

    // The interval is rounded to whole steps. With an owner, the timer is one of that node's schedules: it
    // waits while the node is paused or off the stage, and ends with the node's cleanup.
    void start(Node* owner, float intervalSeconds, Callback callback);
    void stop();
    bool isRunning() const { return task_ && !task_->isCancelled(); }

private:
    Ref<Task> task_;
};

}  // namespace engine
