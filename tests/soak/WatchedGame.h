// The whole game, with the checks that go on all the time. Each of them throws a Failure.
#pragma once

#include <cstdint>

#include "Classes/playscene/DVNPlayScene.h"
#include "tests/soak/Coverage.h"
#include "tests/soak/GrowthWatch.h"
#include "tests/support/JourneyDriver.h"

namespace dorvane::soak {

class WatchedGame : public test::JourneyDriver {
public:
    WatchedGame();

    // Use this in place of step().
    void run(int steps);
    void checkLog();

    // Null on any other screen.
    static DVNPlayScene* playScene() { return dynamic_cast<DVNPlayScene*>(scene()); }
    // True for the one second of play between the end of a clear-up and the formation.
    static bool isFormationDue();

    std::int64_t stepsRun() const { return stepsRun_; }
    const Coverage& coverage() const { return coverage_; }
    const GrowthWatch& emptySea() const { return emptySea_; }

private:
    void watchSea();
    static void checkDrawList();

    std::int64_t stepsRun_ = 0;
    Coverage coverage_;
    // Finds what piles up while one play screen stays open, and would go unnoticed once it has closed.
    GrowthWatch emptySea_;
    int formations_ = 0;
    int lastFormationTime_ = 0;  // seconds of play
};

}  // namespace dorvane::soak
