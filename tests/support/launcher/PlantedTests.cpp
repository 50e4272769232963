// Tests planted for the launcher's own test: one of each way in which a test, a suite or an environment can
// end. Some fail on purpose, so this program is no test of CTest's; LauncherTest.cpp runs it and holds what
// it says against what GoogleTest's own main says, or against what happened. What a variable asks for
// happens only when it is set.
#include <gtest/gtest.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX leaves it undeclared

namespace {

bool asked(const char* variable, std::string_view value) {
    const char* set = std::getenv(variable);
    return set != nullptr && value == set;
}

// PLANTED_ENVIRONMENT: "fails-to-set-up", "fails-to-tear-down" or "skips".
class PlantedEnvironment : public testing::Environment {
public:
    void SetUp() override {
        testing::Test::RecordProperty("environment", "a program's property");
        if (asked("PLANTED_ENVIRONMENT", "fails-to-set-up")) FAIL() << "planted in the environment's set-up";
        if (asked("PLANTED_ENVIRONMENT", "skips")) GTEST_SKIP() << "planted to skip the environment";
    }
    void TearDown() override {
        if (asked("PLANTED_ENVIRONMENT", "fails-to-tear-down")) ADD_FAILURE() << "planted in the tear-down";
    }
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PlantedEnvironment);

TEST(Planted, Passes) {
    std::printf("a passing test's own line\n");
    RecordProperty("planted", "a property");
}

TEST(Planted, Fails) {
    std::fprintf(stderr, "a failing test's own line on standard error\n");
    EXPECT_EQ(1 + 1, 3) << "planted to fail";
}

TEST(Planted, FailsInBytesThatAreNotUtf8) {
    FAIL() << "planted: \xff\xfe";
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

// What a line typed at the terminal, when PLANTED_READ is set.
TEST(Planted, ReadsTheTerminalWhenAsked) {
    if (std::getenv("PLANTED_READ") == nullptr) return;
    std::string line;
    std::getline(std::cin, line);
    EXPECT_EQ(line, "typed");
}

// Lost: LeakSanitizer finds it as the process ends, when PLANTED_LEAK is set.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks): the leak is planted
TEST(Planted, LeaksWhenAsked) {
    if (std::getenv("PLANTED_LEAK") == nullptr) return;
    [[maybe_unused]] int* volatile leaked = new int[8];
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

TEST(Planted, ThrowsWhenAsked) {
    if (std::getenv("PLANTED_THROW") != nullptr) throw std::runtime_error("planted to throw");
}

// A process that keeps the test's output open, started when PLANTED_LEAVE names a file for its pid.
TEST(Planted, LeavesAProcessRunningWhenAsked) {
    const char* file = std::getenv("PLANTED_LEAVE");
    if (file == nullptr) return;
    pid_t process = 0;
    char sleep[] = "sleep";
    char seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    ASSERT_EQ(posix_spawnp(&process, "sleep", nullptr, nullptr, argv, environ), 0);
    std::ofstream(file) << process;
}

class PlantedNumbers : public testing::TestWithParam<int> {};

TEST_P(PlantedNumbers, AreOdd) {
    EXPECT_EQ(GetParam() % 2, 1) << "<&'\"]]> in a message";
}

INSTANTIATE_TEST_SUITE_P(Small, PlantedNumbers, testing::Values(1, 2, 3));

TEST(PlantedToo, Passes) {}

TEST(DISABLED_PlantedAside, Passes) {}

// PLANTED_SUITE: "fails-to-set-up" or "fails-to-tear-down".
class PlantedSuite : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RecordProperty("suite", "a suite's property");
        if (asked("PLANTED_SUITE", "fails-to-set-up")) ADD_FAILURE() << "planted in the suite's set-up";
    }
    static void TearDownTestSuite() {
        if (asked("PLANTED_SUITE", "fails-to-tear-down")) ADD_FAILURE() << "planted in the suite's tear-down";
    }
};

TEST_F(PlantedSuite, Passes) {}

}  // namespace
