// The report of a whole run that --gtest_output, a flag file or GTEST_OUTPUT asks for, in GoogleTest's XML or
// JSON. Each test's process writes GoogleTest's own report of its test; the run's report is made of those
// entries, put together as GoogleTest puts its suites and their counts together. The launcher adds only what
// GoogleTest cannot say from inside one process: the tests that did not run, and what became of a process
// that did not end as a test program ends. Where a run repeats, each round's runs of a test follow one
// another in its suite.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dorvane::test {

enum class Result { Passed, Skipped, Failed };

// What a test's process said of its test in its report.
struct Reported {
    Result result = Result::Failed;
    bool environmentFailed = false;  // a global environment's set-up or tear-down failed
    bool suiteFailed = false;        // the suite's set-up or tear-down failed

    bool anythingFailed() const { return result == Result::Failed || environmentFailed || suiteFailed; }
};

// GoogleTest's report has no place for a failure in a suite's set-up or tear-down, which its main only
// counts. A test's process records it as a property of the suite under this name, which the run's report
// leaves out.
inline constexpr const char* kSuiteFailed = "suite_failed_to_set_up_or_tear_down";

// The place of a failure that GoogleTest knows none for, and the line break after it.
extern const std::string kNoPlace;
// The test's own place in its source, "file:line", and the line break after it, as a failure in a report
// begins.
std::string placeOf(const testing::TestInfo& test);

// Names and values recorded with RecordProperty outside a test, in a suite's or the program's set-up.
using Properties = std::vector<std::pair<std::string, std::string>>;

// One form of report, XML or JSON: how it reads a test's entry from a process's report, and writes the run's.
class ReportForm {
public:
    // A test's entry, in the form's own terms.
    class Entry {
    public:
        virtual ~Entry() = default;
    };

    // What the report of a process that ran one test holds of it.
    struct Read {
        std::unique_ptr<Entry> entry;  // none when the report has no entry of the test
        Reported reported;
        Properties suiteProperties, programProperties;
        std::vector<std::string> environmentFailures;  // each a place, a line break and a message
    };

    // A suite's or the run's, counted as GoogleTest counts them.
    struct Counts {
        int tests = 0, failures = 0, disabled = 0, skipped = 0;
    };
    struct Suite {
        std::string name;
        Counts counts;
        std::int64_t startMs = 0, elapsedMs = 0;
        Properties properties;
        std::vector<const Entry*> entries;
    };
    struct Whole {
        Counts counts;
        std::int64_t startMs = 0, elapsedMs = 0;
        std::optional<int> randomSeed;
        Properties properties;
        std::vector<Suite> suites;
        std::vector<std::string> environmentFailures;
    };

    // An entry of the launcher's own: of a test that did not run (shown as a disabled test is), that was
    // skipped without a run, or whose process wrote no entry of it.
    struct Made {
        const testing::TestInfo* test;
        bool ran;
        bool skipped;  // without a run, as GoogleTest skips the rest of a round that fails fast
        std::int64_t startMs, elapsedMs;
    };

    virtual ~ReportForm() = default;
    static std::unique_ptr<ReportForm> xml();
    static std::unique_ptr<ReportForm> json();
    static std::unique_ptr<ReportForm> named(std::string_view format);  // "xml" or "json"

    virtual std::string format() const = 0;
    virtual Read read(std::string_view report, const testing::TestInfo& test) const = 0;
    virtual std::unique_ptr<Entry> make(const Made& made) const = 0;
    // A failure, a place and a message on lines of their own, after those that the entry has.
    virtual void addFailure(Entry& entry, const std::string& failure) const = 0;
    virtual std::string write(const Whole& whole) const = 0;
};

// The run's report as it grows: every test that is reported, in its suite, suites in the program's order.
class RunReport {
public:
    explicit RunReport(std::unique_ptr<ReportForm> form);

    const ReportForm& form() const { return *form_; }

    // Makes the suite's place, so that suites keep the program's order however the run is shuffled.
    void hold(const testing::TestSuite& suite);
    // Takes the test's entry from its process's report. Nothing when that report has none.
    std::optional<Reported> take(const testing::TestInfo& test, bool disabled, std::string_view report);
    // An entry of the launcher's own: a test that did not run, or whose process wrote no entry of it.
    void make(const ReportForm::Made& made, bool disabled, Result result);
    // The launcher's word of the test's last entry: its process did not end as the entry says.
    void fail(const testing::TestInfo& test, const std::string& failure);
    // A failure of the run's, outside its tests: a place, a line break and a message.
    void failTheRun(const std::string& failure);
    void timeSuite(const testing::TestSuite& suite, std::int64_t startMs, std::int64_t elapsedMs);

    std::string whole(std::int64_t startMs, std::int64_t elapsedMs, std::optional<int> randomSeed) const;
    // A report of a run that ended in that test, or before its first test: a run that was cut off.
    std::string endedIn(const testing::TestInfo* test, std::int64_t startMs) const;

private:
    struct Entry {
        const testing::TestInfo* test;
        bool disabled, ran;
        Result result;
        std::unique_ptr<ReportForm::Entry> entry;
    };
    struct Suite {
        const testing::TestSuite* suite;
        std::int64_t startMs = 0, elapsedMs = 0;
        Properties properties;
        std::vector<Entry> entries;
    };

    Suite& of(const testing::TestSuite& suite);
    Suite& of(const testing::TestInfo& test);
    static ReportForm::Counts countsOf(const std::vector<Entry>& entries);

    std::unique_ptr<ReportForm> form_;
    std::vector<Suite> suites_;
    Properties properties_;
    std::vector<std::string> environmentFailures_;
};

// Where the run's flags ask for a report, and in which form.
struct ReportFile {
    std::string path;
    std::string format;

    // Nothing when the flags ask for no report, or for one of a form that GoogleTest does not know (which
    // GoogleTest has said already, as it read the flags). A folder takes the report under the program's name.
    static std::optional<ReportFile> requested(const std::string& program);
    // Whole or not at all: the text goes under a name of its own and then takes the report's. Exits, as
    // GoogleTest does, when the file cannot be written.
    void write(const std::string& text) const;
};

std::int64_t millisecondsSinceTheEpoch();

// As GoogleTest writes them in its reports: "0.012" seconds, and a local time, "2027-01-04T03:08:57.123" in
// XML and "2027-01-04T03:08:57Z" in JSON.
std::string seconds(std::int64_t milliseconds);
std::string stamp(std::int64_t milliseconds, bool json);

}  // namespace dorvane::test
