/*
 * Forwards launch, pauses and shutdown to Startup, with the design size as the surface, and leaves
 * stepping and input to GameDriver.
 */
#include "tests/support/JourneyDriver.h"

#include "Classes/Startup.h"

namespace dorvane::test {

JourneyDriver::~JourneyDriver() {
    startup::shutDown();
}

void JourneyDriver::launch() {
    startup::surfaceReady(host(), static_cast<int>(Config::kDesignSize.width),
                          static_cast<int>(Config::kDesignSize.height));
}

void JourneyDriver::enterBackground() {
    startup::enterBackground();
}

void JourneyDriver::enterForeground() {
    startup::enterForeground();
}

void JourneyDriver::shutDown() {
    startup::shutDown();
}

void JourneyDriver::launchToHome() {
    launch();
    step();
    // The splash is captured after the first step; the wait ends after 3600 steps at the latest.
    stepUntil([splash = scene()] { return scene() != splash; });
}

}  // namespace dorvane::test
