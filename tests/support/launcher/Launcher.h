// The launcher runs each test of a program in a child process of its own. Each child prints GoogleTest's own
// lines for its test and writes GoogleTest's own report of it; the launcher says what GoogleTest cannot say
// of a run split over processes: which tests run where (the filter, disabled tests, shards, shuffle and
// seed, repeat, fail-fast), the run's head, its suites and its summary, and what became of a child that did
// not end as a test program ends. It puts the children's reports together into the one report that
// --gtest_output or GTEST_OUTPUT asks for.
#pragma once

#include <string>
#include <vector>

namespace dorvane::test {

// With the run's own arguments, as the program was started. A run that selects a single test runs it here,
// in this process. Answers the exit status, or dies of the signal that cut it off.
int launch(const std::vector<std::string>& args);

// In a child that runs one test of a launcher's run: prints its test's own lines, and goes with the
// launcher.
void beOneTestOfARun(const char* launcherPid);

// Set in the environment: the program runs its tests itself, as GoogleTest's main does.
inline constexpr const char* kAlone = "DORVANE_TEST_ALONE";
// Set in a child's environment: the launcher's pid.
inline constexpr const char* kLauncher = "DORVANE_TEST_LAUNCHER";

}  // namespace dorvane::test
