// How one run of one test ended. Inside the test's own process GoogleTest's result says it, and the process
// writes it down as its test ends (recordEachTestTo); the launcher reads that record once the process has
// gone. A process that went before its test ended leaves no record, and the launcher says what it saw.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dorvane::test {

// A failed assertion or a skip, as GoogleTest reports each.
struct ResultPart {
    bool skip = false;  // else a failure
    std::string file;   // empty where GoogleTest knows no file
    int line = -1;
    std::string message;
};

struct TestOutcome {
    enum class Result { Passed, Skipped, Failed };

    Result result = Result::Failed;
    std::int64_t startMs = 0;  // since the epoch
    std::int64_t elapsedMs = 0;
    std::vector<ResultPart> parts;
    std::vector<std::pair<std::string, std::string>> properties;  // recorded with RecordProperty

    // Failed, with a failure at the test's own place in its source.
    void fail(const testing::TestInfo& test, std::string why);
    // Skipped without a run, as GoogleTest skips the rest of a run that is to end at its first failure.
    static TestOutcome skippedUnrun(const testing::TestInfo& test, std::int64_t nowMs);
};

// In the test's own process: each test, as it ends, writes how it ended to this file.
void recordEachTestTo(std::string path);
// Nothing when there is no whole record there.
std::optional<TestOutcome> readRecord(const std::string& path);

// The ways in which GoogleTest writes a place in a source: "file:line:" before a message, "file:line" in a
// report.
std::string placeBeforeAMessage(const ResultPart& part);
std::string placeInAReport(const ResultPart& part);

std::int64_t millisecondsSinceTheEpoch();

}  // namespace dorvane::test
