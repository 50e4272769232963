/*
 * Runs the two task lists step by step and builds repeating timers on top of them. Cancelling only
 * marks a task, which stays in its list until the pass over that list is done, so tasks may cancel
 * themselves or others while they run.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

class TimerTask final : public Task {
public:
    TimerTask(Node* owner, int interval, Timer::Callback callback)
        : Task(owner), interval_(interval), callback_(std::move(callback)) {}

private:
    void step() override {
        // With an interval of 60 the first call comes on the 60th step and is given 1.0 second.
        if (++waited_ < interval_) return;
        waited_ = 0;
        callback_(static_cast<float>(interval_) / kStepsPerSecond);
    }

    int interval_;
    int waited_ = 0;
    Timer::Callback callback_;
};

}  // namespace

Scheduler& Scheduler::get() {
    static auto* instance = new Scheduler;
    return *instance;
}

void Scheduler::add(Phase phase, Ref<Task> task) {
    (phase == Phase::Actions ? actions_ : timers_).push_back(std::move(task));
}

void Scheduler::step() {
    // Counted before the actions run, so that a timer started by an action waits for the next
    // step.
    const std::size_t timers = timers_.size();
    stepTasks(actions_, actions_.size());
    stepTasks(timers_, timers);
}

void Scheduler::stepTasks(std::vector<Ref<Task>>& tasks, std::size_t count) {
    // By index, because a task may start further tasks.
    for (std::size_t i = 0; i < count; ++i) {
        Task& task = *tasks[i];
        if (task.cancelled_) continue;
        if (task.owner_ && (task.owner_->isPaused() || !task.owner_->isOnStage())) continue;
        const CallScope scope;
        // The step may drop the last other reference to the owner.
        const Ref<Node> alive(task.owner_);
        task.step();
    }

    // What a finished task had captured is destroyed only once the list is whole again.
    const CallScope scope;
    std::erase_if(tasks, [](const Ref<Task>& task) {
        if (task->cancelled_) CallScope::releaseAfterCall(task);
        return task->cancelled_;
    });
}

void Timer::start(Node* owner, float intervalSeconds, Callback callback) {
    stop();
    // Half a second is 30 steps; 0.001 s rounds to 0 and is raised to 1.
    const int steps = std::max(1, static_cast<int>(std::lround(intervalSeconds * kStepsPerSecond)));
    task_ = make<TimerTask>(owner, steps, std::move(callback));
    if (owner) Node::keepTask(owner->schedules_, task_);
    Scheduler::get().add(Scheduler::Phase::Timers, task_);
}

void Timer::stop() {
    // The scheduler's list still holds the task, so a timer can be stopped from within its own
    // callback.
    if (task_) task_->cancel();
    task_ = nullptr;
}

}  // namespace engine
