// The fixtures of the game's tests; GameDriver.h says what they offer. An Error line in the log fails the
// test, unless the test takes it with takeErrors().
//
//     TEST_F(GameTest, ...) {   // links test_support; a JourneyTest links journey_support
//         prepareSave([](GameStates& player) { player.setMoney(3); });
//         launch();
//         runScene(make<SomeLayer>());
//         tapButton("btn_close");
//         step(30);
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/GameDriver.h"
#include "tests/support/JourneyDriver.h"

namespace dorvane::test {

template <class Driver>
class DrivenTest : public testing::Test, public Driver {
public:
    // Not in TearDown(), so that the members of a derived fixture go while the game is still there.
    ~DrivenTest() override {
        Driver::shutDown();
        for (const std::string& line : Driver::takeErrors()) ADD_FAILURE() << "error in the log: " << line;
    }
};

using GameTest = DrivenTest<GameDriver>;
using JourneyTest = DrivenTest<JourneyDriver>;

}  // namespace dorvane::test
