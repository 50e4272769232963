// A launched game whose running scene is a BareField. step() runs the field's frame; nothing spawns unless
// the test calls GameLogic().
#pragma once

#include <algorithm>
#include <functional>
#include <string_view>

#include "Classes/core/MissionManager.h"
#include "tests/playfield/BareField.h"
#include "tests/support/GameTest.h"

namespace dorvane::test {

inline constexpr Point kCentre{400, 240};

MATCHER_P2(IsNear, point, tolerance, "") {
    *result_listener << "which is (" << arg.x << ", " << arg.y << ")";
    // The tolerance holds for x and y separately, so the accepted area is a square; a difference
    // equal to the tolerance still matches.
    return std::abs(arg.x - point.x) <= tolerance && std::abs(arg.y - point.y) <= tolerance;
}

inline auto isAt(float x, float y, float tolerance = 0.01F) {
    return IsNear(Point{x, y}, tolerance);
}

class FieldTest : public GameTest {
protected:
    FieldTest() {
        launch();
        step();
        BareField::loadAtlases();
        const auto screen = make<BareField>();
        // A plain pointer that owns nothing: it is good only while the scene is alive.
        field = screen.get();
        runScene(screen);
        Config::seedRandom(1);
        // What the launch played and called is taken out here, so that a test sees only what it
        // causes itself.
        takeEffects();
        takeHostCalls();
    }

    DVNFishesGroup& sea() const { return field->sea; }
    DVNPlayerGun& gun() const { return field->gun; }

    // A swimming fish that faces left and stays where it is put.
    DVNFishObj& placeFish(int kind, Point position = kCentre) const {
        DVNFishObj& fish = sea().addFish(kind, 0, *field);
        fish.sprite().setPosition(position);
        fish.sprite().setRotation(0);
        fish.ChangeState(FISH_STATE_SWIM);
        return fish;
    }

    DVNFishObj& placeShell(Point position = kCentre) const {
        sea().AddShell(position, *field);
        // Relies on a new shell going to the end of the list.
        return *sea().fishes().back();
    }

    void castNet(int level, Point position = kCentre) const {
        // The shot bursts where it is added, so a hit does not depend on its flight.
        sea().BulletExplode(&field->addShot(level, position, {0, 1}));
    }

    // How many steps it takes for the condition to end.
    int stepsWhile(const std::function<bool()>& condition) {
        int steps = 0;
        // The condition is tested before each step, so one that is false from the start gives 0.
        // The limit ends a wait that would never finish; 5000 is then returned without a failure.
        for (; condition() && steps < kPatience; ++steps) step();
        return steps;
    }

    template <class T, class State>
    int stepsIn(const T& object, State state) {
        // The state is read again before each step, so the object must outlive the wait. Hold a
        // Ref where the sea may drop the fish meanwhile.
        return stepsWhile([&] { return object.state() == state; });
    }

    static float achievement(ACHIEVEMENT_CODES code) { return states().getAchCurNum(code); }
    static int missionProgress() { return states().getMissionCurNum(); }
    int timesHeard(std::string_view effect) {
        return static_cast<int>(std::ranges::count(sounds().effects, effect));
    }

    BareField* field;

private:
    static constexpr int kPatience = 5000;
};

}  // namespace dorvane::test
