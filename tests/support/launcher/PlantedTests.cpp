// Tests planted for the launcher's own test: one of each way in which a test can end. Some fail on purpose,
// so this program is no test of CTest's; LauncherTest.cpp runs it and holds what it says against what
// happened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

TEST(Planted, Passes) {
    RecordProperty("planted", "a property");
}

TEST(Planted, Fails) {
    EXPECT_EQ(1 + 1, 3) << "planted to fail";
}

TEST(Planted, Skips) {
    GTEST_SKIP() << "planted to skip";
}

TEST(Planted, DISABLED_FailsIfRun) {
    FAIL() << "a disabled test ran";
}

TEST(Planted, ExitsBeforeItsEnd) {
    std::exit(0);
}

TEST(Planted, Crashes) {
    std::abort();
}

TEST(Planted, PassesAndThenItsProcessFails) {
    std::atexit([] { std::_Exit(3); });
}

// Until the launcher is cut off, when PLANTED_HANG is set.
TEST(Planted, HangsWhenAsked) {
    while (std::getenv("PLANTED_HANG") != nullptr) pause();
}

class PlantedNumbers : public testing::TestWithParam<int> {};

TEST_P(PlantedNumbers, AreOdd) {
    EXPECT_EQ(GetParam() % 2, 1) << "<&'\"]]> in a message";
}

INSTANTIATE_TEST_SUITE_P(Small, PlantedNumbers, testing::Values(1, 2, 3));

TEST(PlantedToo, Passes) {}

TEST(DISABLED_PlantedAside, Passes) {}

}  // namespace
