// The three moments of an application's life that a host reports.
#pragma once

namespace engine {

class Application {
public:
    virtual ~Application() = default;

    // Once, with the first surface. Answers whether the application can run.
    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

}  // namespace engine
