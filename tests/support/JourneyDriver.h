// A GameDriver for the whole game, which it starts and stops through Startup, as a host does.
#pragma once

#include "tests/support/GameDriver.h"

namespace dorvane::test {

class JourneyDriver : public GameDriver {
public:
    ~JourneyDriver() override;

    void launch() override;
    void enterBackground() override;
    void enterForeground() override;
    void shutDown() override;

    // Launches, and steps until the home screen has come over the splash.
    void launchToHome();
};

}  // namespace dorvane::test
