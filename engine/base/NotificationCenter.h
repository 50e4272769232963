// Named events for whoever cares to listen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NotificationCenter {
public:
    // The observer is called for as long as its subscription is held.
    using Subscription = std::shared_ptr<std::function<void()>>;

    static NotificationCenter& get();

    [[nodiscard]] Subscription observe(std::string event, std::function<void()> observer);
    void post(std::string_view event);

private:
    struct Entry {
        std::string event;
        Subscription::weak_type observer;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
