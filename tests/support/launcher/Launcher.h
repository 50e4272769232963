// The launcher runs each test of a program in a child process of its own and says of each what became of it,
// in GoogleTest's own words: on standard output as GoogleTest's main prints them, and in the report that
// --gtest_output or GTEST_OUTPUT asks for. It takes the run's flags as GoogleTest does: the filter, disabled
// tests, shards, shuffle and seed, repeat, fail-fast, brief, the printing of times, and colour.
#pragma once

#include <string>
#include <vector>

namespace dorvane::test {

// With the run's own arguments, less those of the report, which the launcher writes itself, and the tests
// that its filter selects. Answers the exit status, or dies of the signal that cut it off.
int launch(const std::vector<std::string>& args, const std::vector<std::string>& matching);

// The names of the tests that the run's filter selects, disabled ones too, in the program's order. Exits
// when the program cannot list them, or GoogleTest turns down its shards.
std::vector<std::string> testsMatchingTheFilter(const std::vector<std::string>& args);

// Set in a child's environment: a child runs what it is given itself. Its value is the launcher's pid.
inline constexpr const char* kAlone = "DORVANE_TEST_ALONE";
// Set in the environment of a child that runs a test: where it records how its test ended.
inline constexpr const char* kRecord = "DORVANE_TEST_RECORD";

}  // namespace dorvane::test
