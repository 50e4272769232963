/*
 * Holds its observers weakly in one process-wide list, so dropping a subscription ends it, and the
 * dead entry is swept at the next observe().
 */
#include "engine/base/NotificationCenter.h"

namespace engine {

NotificationCenter& NotificationCenter::get() {
    static auto* instance = new NotificationCenter;
    return *instance;
}

NotificationCenter::Subscription NotificationCenter::observe(std::string event,
                                                             std::function<void()> observer) {
    std::erase_if(entries_, [](const Entry& entry) { return entry.observer.expired(); });
    auto subscription = std::make_shared<std::function<void()>>(std::move(observer));
    entries_.push_back({std::move(event), subscription});
    return subscription;
}

void NotificationCenter::post(std::string_view event) {
    // Walks a copy, because an observer may subscribe others during its call and so move the
    // list's storage.
    for (const Entry& entry : std::vector(entries_)) {
        const Subscription observer = entry.observer.lock();
        if (observer && entry.event == event) (*observer)();
    }
}

}  // namespace engine
