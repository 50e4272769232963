// The report of a whole run that --gtest_output or GTEST_OUTPUT asks for, in GoogleTest's XML or JSON. It
// holds every run of every test, each as it ended: where a run repeats, each round's runs of a test follow
// one another in its suite. A test that is running when the report is written is shown failed, so that a
// launcher killed in the middle leaves no report that says less went wrong than did.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/launcher/Outcome.h"

namespace dorvane::test {

struct ReportedTest {
    const testing::TestInfo* test = nullptr;
    bool disabled = false;
    bool ran = false;  // a disabled test that did not run is shown as such
    TestOutcome outcome;
};

struct ReportedSuite {
    const testing::TestSuite* suite = nullptr;
    std::int64_t startMs = 0;  // of its first run; 0 where none of its tests ran
    std::int64_t elapsedMs = 0;
    std::vector<ReportedTest> tests;
};

struct RunReport {
    std::int64_t startMs = 0;
    std::int64_t elapsedMs = 0;
    std::optional<int> randomSeed;      // of the first round, when the run shuffles
    std::vector<ReportedSuite> suites;  // those without a test yet are left out

    // That suite's place in the report, made at the end the first time.
    ReportedSuite& of(const testing::TestSuite& suite);
};

std::string asXml(const RunReport& report);
std::string asJson(const RunReport& report);

// Where the run's flags ask for a report, and in which form.
struct ReportFile {
    std::string path;
    bool json = false;

    // Nothing when the flags ask for no report, or for one of a form that GoogleTest does not know (which
    // GoogleTest has said already, as it read the flags). A folder takes the report under the program's name.
    static std::optional<ReportFile> requested(const std::string& program);
    // Exits, as GoogleTest does, when the file cannot be written.
    void write(const RunReport& report) const;
};

}  // namespace dorvane::test
