// The whole game, with the checks that go on all the time. Each of them throws a Failure.
#pragma once

#include <cstdint>

#include "Classes/playscene/DVNPlayScene.h"
#include "tests/soak/Account.h"
#include "tests/soak/Coverage.h"
#include "tests/soak/GrowthWatch.h"
#include "tests/support/JourneyDriver.h"

namespace dorvane::soak {

class WatchedGame : public test::JourneyDriver {
public:
    WatchedGame();
    ~WatchedGame() override;

    void launch() override;
    void enterBackground() override;
    void enterForeground() override;
    void shutDown() override;

    // Use this in place of step().
    void run(int steps);
    void checkLog();

    // Input, in design units, in place of the driver's; each is followed by a look at the coins.
    static void touch(TouchPhase phase, Point point, int id = 0);
    static void tap(Point point);
    static void tap(const Node& node);
    static void tapButton(std::string_view frameKey);
    static void back();
    static void purchase(int coins);

    // The window or screen, in pixels. The picture keeps its shape, with black bars beside or above it.
    void setSurface(Size pixels);
    // A finger on the surface, at the pixel that shows the point; a point off the picture is on the bars.
    static void touchSurface(TouchPhase phase, Point point, int id);
    // What a pixel of the surface, counted from its top left, shows.
    static Point pointAt(Point pixel);
    static Size surface() { return current().surface_; }

    // Null on any other screen.
    static DVNPlayScene* playScene() { return dynamic_cast<DVNPlayScene*>(scene()); }
    // True for the one second of play between the end of a clear-up and the formation.
    static bool isFormationDue();

    std::int64_t stepsRun() const { return stepsRun_; }
    const Coverage& coverage() const { return coverage_; }
    const GrowthWatch& emptySea() const { return emptySea_; }

    const Account& account() const { return account_; }

private:
    static WatchedGame& current() { return *current_; }
    void watchSea();
    static void checkDrawList();

    static inline WatchedGame* current_ = nullptr;
    Account account_{*this};
    Size surface_ = Config::kDesignSize;
    std::int64_t stepsRun_ = 0;
    Coverage coverage_;
    // Finds what piles up while one play screen stays open, and would go unnoticed once it has closed.
    GrowthWatch emptySea_;
    int formations_ = 0;
    int lastFormationTime_ = 0;  // seconds of play
};

}  // namespace dorvane::soak
