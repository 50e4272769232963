#include "tests/support/launcher/Launcher.h"

#include <gtest/gtest.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "tests/support/launcher/Child.h"
#include "tests/support/launcher/Outcome.h"
#include "tests/support/launcher/Report.h"

namespace dorvane::test {
namespace {

// --- Which tests run, picked as GoogleTest picks them ---

struct PlannedTest {
    const testing::TestInfo* info = nullptr;
    bool matches = false;  // the filter selects it
    bool disabled = false;
    bool runs = false;      // in this shard, and not disabled unless disabled tests are to run too
    bool reported = false;  // matches, and is in this shard
};

struct PlannedSuite {
    const testing::TestSuite* suite = nullptr;
    std::vector<PlannedTest> tests;

    bool runs() const { return std::ranges::any_of(tests, &PlannedTest::runs); }
    int toRun() const { return static_cast<int>(std::ranges::count_if(tests, &PlannedTest::runs)); }
};

struct Shard {
    int index = 0;
    int total = 1;
};

// GoogleTest has checked the variables as it listed the tests.
Shard thisShard() {
    const char* total = std::getenv("GTEST_TOTAL_SHARDS");
    const char* index = std::getenv("GTEST_SHARD_INDEX");
    if (total == nullptr || index == nullptr) return {};
    return {.index = std::atoi(index), .total = std::atoi(total)};
}

bool isDisabled(std::string_view name) {
    return name.starts_with("DISABLED_") || name.find("/DISABLED_") != std::string_view::npos;
}

std::string fullName(const testing::TestInfo& test) {
    return std::string(test.test_suite_name()) + "." + test.name();
}

// Every test of the program, in its order, the tests of each shard dealt out by turns among those that run.
std::vector<PlannedSuite> plan(const std::vector<std::string>& matching, Shard shard) {
    const std::set<std::string> selected(matching.begin(), matching.end());
    const testing::UnitTest& program = *testing::UnitTest::GetInstance();
    std::vector<PlannedSuite> suites;
    int runnable = 0;
    for (int i = 0; i < program.total_test_suite_count(); ++i) {
        PlannedSuite& suite =
            suites.emplace_back(PlannedSuite{.suite = program.GetTestSuite(i), .tests = {}});
        for (int j = 0; j < suite.suite->total_test_count(); ++j) {
            PlannedTest test{.info = suite.suite->GetTestInfo(j)};
            test.matches = selected.contains(fullName(*test.info));
            test.disabled = isDisabled(test.info->test_suite_name()) || isDisabled(test.info->name());
            const bool canRun = test.matches && (!test.disabled || GTEST_FLAG_GET(also_run_disabled_tests));
            const bool elsewhere = shard.total > 1 && runnable % shard.total != shard.index;
            test.runs = canRun && !elsewhere;
            test.reported = test.matches && !elsewhere;
            runnable += canRun ? 1 : 0;
            suite.tests.push_back(test);
        }
    }
    return suites;
}

// --- The order of a round: GoogleTest's shuffle, so that a seed gives the order that it gives there ---

constexpr int kLargestSeed = 99999;

int firstSeed() {
    const auto flag = static_cast<unsigned>(GTEST_FLAG_GET(random_seed));
    const unsigned raw = flag != 0 ? flag : static_cast<unsigned>(millisecondsSinceTheEpoch());
    return static_cast<int>((raw - 1U) % kLargestSeed) + 1;
}

int nextSeed(int seed) {
    return seed >= kLargestSeed ? 1 : seed + 1;
}

// The C library's old rand(), as GoogleTest draws with it.
class Draw {
public:
    explicit Draw(int seed) : state_(static_cast<std::uint32_t>(seed)) {}

    void shuffle(std::vector<int>& order, std::size_t begin, std::size_t end) {
        for (std::size_t width = end - begin; width >= 2; --width) {
            state_ = static_cast<std::uint32_t>((1103515245ULL * state_ + 12345U) % (1ULL << 31));
            std::swap(order[begin + state_ % width], order[begin + width - 1]);
        }
    }

private:
    std::uint32_t state_;
};

struct Order {
    std::vector<int> suites;
    std::vector<std::vector<int>> tests;  // of each suite, by its place in the program
};

std::vector<int> firstToLast(std::size_t count) {
    std::vector<int> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<int>(i);
    return order;
}

// Death tests come first in the program, and are shuffled among themselves.
Order orderOf(const std::vector<PlannedSuite>& suites, std::optional<int> seed) {
    Order order{.suites = firstToLast(suites.size()), .tests = {}};
    for (const PlannedSuite& suite : suites) order.tests.push_back(firstToLast(suite.tests.size()));
    if (!seed) return order;
    const auto deathTests =
        static_cast<std::size_t>(std::ranges::count_if(suites, [](const PlannedSuite& suite) {
            const std::string_view name = suite.suite->name();
            return name.ends_with("DeathTest") || name.find("DeathTest/") != std::string_view::npos;
        }));
    Draw draw(*seed);
    draw.shuffle(order.suites, 0, deathTests);
    draw.shuffle(order.suites, deathTests, suites.size());
    for (std::vector<int>& tests : order.tests) draw.shuffle(tests, 0, tests.size());
    return order;
}

// --- Printing, as GoogleTest's printers do ---

enum class Colour { Red = '1', Green = '2', Yellow = '3' };

bool terminalHasColour() {
    const char* const variable = std::getenv("TERM");
    const std::string_view term = variable != nullptr ? variable : "";
    constexpr std::array kTerms{
        "xterm",         "xterm-color",  "xterm-256color",        "screen", "screen-256color", "tmux",
        "tmux-256color", "rxvt-unicode", "rxvt-unicode-256color", "linux",  "cygwin"};
    return isatty(STDOUT_FILENO) != 0 && std::ranges::find(kTerms, term) != kTerms.end();
}

bool useColour() {
    const std::string flag = GTEST_FLAG_GET(color);
    if (strcasecmp(flag.c_str(), "auto") == 0) return terminalHasColour();
    return strcasecmp(flag.c_str(), "yes") == 0 || strcasecmp(flag.c_str(), "true") == 0 ||
           strcasecmp(flag.c_str(), "t") == 0 || flag == "1";
}

void paint(Colour colour, const char* format, ...) __attribute__((format(printf, 2, 3)));
void paint(Colour colour, const char* format, ...) {
    static const bool inColour = useColour();
    va_list values;
    va_start(values, format);
    if (inColour) std::printf("\033[0;3%cm", static_cast<char>(colour));
    std::vprintf(format, values);
    if (inColour) std::printf("\033[m");
    va_end(values);
}

std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string tests(int count) {
    return counted(count, "test", "tests");
}

std::string suites(int count) {
    return counted(count, "test suite", "test suites");
}

std::string parameters(const testing::TestInfo& test) {
    std::string text;
    if (test.type_param() != nullptr) text += std::string("TypeParam = ") + test.type_param();
    if (test.type_param() != nullptr && test.value_param() != nullptr) text += " and ";
    if (test.value_param() != nullptr) text += std::string("GetParam() = ") + test.value_param();
    return text.empty() ? text : ", where " + text;
}

void printPart(const ResultPart& part) {
    std::printf("%s %s%s\n", placeBeforeAMessage(part).c_str(), part.skip ? "Skipped\n" : "Failure\n",
                part.message.c_str());
}

// What a test printed itself: its child's output from the test's start to its end, or to the end of the
// output when the child did not live to say it.
std::string_view ownOutput(std::string_view output, const std::string& test) {
    const std::string start = "[ RUN      ] " + test + "\n";
    if (const std::size_t at = output.find(start); at != std::string_view::npos) {
        output.remove_prefix(at + start.size());
    }
    std::size_t end = output.size();
    for (const char* marker : {"[       OK ] ", "[  SKIPPED ] ", "[  FAILED  ] "}) {
        const std::string line = marker + test;
        for (std::size_t at = output.find(line); at != std::string_view::npos;
             at = output.find(line, at + 1)) {
            const char next = at + line.size() < output.size() ? output[at + line.size()] : '\n';
            if ((at == 0 || output[at - 1] == '\n') && (next == ' ' || next == ',' || next == '\n')) {
                end = std::min(end, at);
                break;
            }
        }
    }
    return output.substr(0, end);
}

// --- The run ---

const char* const kOwnVariables[] = {"GTEST_OUTPUT",
                                     "XML_OUTPUT_FILE",
                                     "GTEST_TOTAL_SHARDS",
                                     "GTEST_SHARD_INDEX",
                                     "GTEST_SHARD_STATUS_FILE",
                                     "TEST_PREMATURE_EXIT_FILE",
                                     kAlone,
                                     kRecord};

// What tells a child that this launcher started it.
std::string startedHere() {
    return std::string(kAlone) + "=" + std::to_string(getpid());
}

std::int64_t millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// What one round has come to so far. GoogleTest lists the tests that did not pass by their suites' places in
// the program, and the tests of each suite in the order in which they ran.
struct Tally {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int passed = 0;
    std::map<int, std::vector<std::string>> skipped;  // by the suite's place
    std::map<int, std::vector<std::string>> failed;   // each with its parameters

    std::int64_t elapsedMs() const { return millisecondsSince(start); }
    static int count(const std::map<int, std::vector<std::string>>& lists) {
        int count = 0;
        for (const auto& [suite, names] : lists) count += static_cast<int>(names.size());
        return count;
    }
};

class Launcher {
public:
    Launcher(std::vector<std::string> args, const std::vector<std::string>& matching)
        : args_(std::move(args)),
          shard_(thisShard()),
          suites_(plan(matching, shard_)),
          reportFile_(ReportFile::requested(std::filesystem::path(args_.front()).filename())) {
        // GoogleTest reports the suites in the program's order, however the run is shuffled.
        for (const PlannedSuite& suite : suites_) {
            if (std::ranges::any_of(suite.tests, &PlannedTest::reported)) report_.of(*suite.suite);
        }
        records_ = std::filesystem::temp_directory_path() / "dorvane-tests-XXXXXX";
        if (mkdtemp(records_.data()) == nullptr) {
            std::printf("No folder for the tests' records in %s: %s\n", records_.c_str(),
                        std::strerror(errno));
            std::exit(EXIT_FAILURE);
        }
        environment_ = environmentWith({std::begin(kOwnVariables), std::end(kOwnVariables)},
                                       {startedHere(), std::string(kRecord) + "=" + records_ + "/record"});
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;
    ~Launcher() {
        std::error_code ignored;
        std::filesystem::remove_all(records_, ignored);
    }

    int run();

private:
    bool round(int number, std::optional<int> seed);
    void startRound(int number, std::optional<int> seed) const;
    void endRound(int number, const Tally& tally) const;
    void runSuite(int place, const std::vector<int>& order, bool firstRound, Tally& tally);
    void take(int place, const PlannedTest& test, Tally& tally);
    TestOutcome runAlone(const PlannedTest& test, ReportedTest& reported);
    TestOutcome judge(const testing::TestInfo& test, const ChildEnd& end,
                      std::optional<TestOutcome> recorded) const;
    void say(const PlannedTest& test, const TestOutcome& outcome, std::string_view output,
             std::size_t printedParts) const;
    void writeReport();

    int toRun() const;
    int suitesToRun() const;
    int disabledReported() const;

    std::vector<std::string> args_;
    Shard shard_;
    std::vector<PlannedSuite> suites_;
    std::optional<ReportFile> reportFile_;
    RunReport report_;
    std::string records_;
    std::vector<std::string> environment_;
    bool stopping_ = false;  // a failure ended the round, which fails fast
};

int Launcher::run() {
    catchCutOffs();
    report_.startMs = millisecondsSinceTheEpoch();
    const auto start = std::chrono::steady_clock::now();
    const int repeat = GTEST_FLAG_GET(repeat);
    bool passed = true;
    std::optional<int> seed;
    if (GTEST_FLAG_GET(shuffle)) seed = report_.randomSeed = firstSeed();
    for (int number = 0; repeat < 0 || number < repeat; ++number) {
        passed = round(number, seed) && passed;
        if (seed) seed = nextSeed(*seed);
        report_.elapsedMs = millisecondsSince(start);
        writeReport();
    }
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}

bool Launcher::round(int number, std::optional<int> seed) {
    const Order order = orderOf(suites_, seed);
    startRound(number, seed);
    Tally tally;
    stopping_ = false;
    for (const int suite : order.suites) runSuite(suite, order.tests[suite], number == 0, tally);
    endRound(number, tally);
    return tally.failed.empty();
}

void Launcher::startRound(int number, std::optional<int> seed) const {
    if (GTEST_FLAG_GET(brief)) return;
    if (GTEST_FLAG_GET(repeat) != 1)
        std::printf("\nRepeating all tests (iteration %d) . . .\n\n", number + 1);
    if (GTEST_FLAG_GET(filter) != "*")
        paint(Colour::Yellow, "Note: Google Test filter = %s\n", GTEST_FLAG_GET(filter).c_str());
    if (shard_.total > 1) {
        paint(Colour::Yellow, "Note: This is test shard %d of %s.\n", shard_.index + 1,
              std::getenv("GTEST_TOTAL_SHARDS"));
    }
    if (seed) paint(Colour::Yellow, "Note: Randomizing tests' orders with a seed of %d .\n", *seed);
    paint(Colour::Green, "[==========] ");
    std::printf("Running %s from %s.\n", tests(toRun()).c_str(), suites(suitesToRun()).c_str());
    const bool environments =
        number == 0 || GTEST_FLAG_GET(repeat) < 0 || GTEST_FLAG_GET(recreate_environments_when_repeating);
    if (toRun() > 0 && environments) {
        paint(Colour::Green, "[----------] ");
        std::printf("Global test environment set-up.\n");
    }
    std::fflush(stdout);
}

void Launcher::runSuite(int place, const std::vector<int>& order, bool firstRound, Tally& tally) {
    const PlannedSuite& suite = suites_[place];
    const bool said = suite.runs() && !GTEST_FLAG_GET(brief);
    if (said) {
        paint(Colour::Green, "[----------] ");
        std::printf("%s from %s", tests(suite.toRun()).c_str(), suite.suite->name());
        if (suite.suite->type_param() != nullptr)
            std::printf(", where TypeParam = %s", suite.suite->type_param());
        std::printf("\n");
    }
    const auto start = std::chrono::steady_clock::now();
    for (const int index : order) {
        const PlannedTest& test = suite.tests[index];
        // As GoogleTest says it of every disabled test in a suite that runs, whichever shard has it.
        if (said && test.matches && test.disabled && !test.runs && !stopping_) {
            paint(Colour::Yellow, "[ DISABLED ] ");
            std::printf("%s\n", fullName(*test.info).c_str());
        }
        if (test.runs) {
            take(place, test, tally);
        } else if (test.reported && firstRound) {
            report_.of(*suite.suite)
                .tests.push_back({.test = test.info, .disabled = true, .ran = false, .outcome = {}});
        }
    }
    const std::int64_t elapsed = millisecondsSince(start);
    if (std::ranges::any_of(suite.tests, &PlannedTest::reported))
        report_.of(*suite.suite).elapsedMs += elapsed;
    if (said && GTEST_FLAG_GET(print_time)) {
        paint(Colour::Green, "[----------] ");
        std::printf("%s from %s (%lld ms total)\n\n", tests(suite.toRun()).c_str(), suite.suite->name(),
                    static_cast<long long>(elapsed));
    }
    std::fflush(stdout);
}

// Runs the test, or skips it where a run that fails fast has failed, and counts how it ended.
void Launcher::take(int place, const PlannedTest& test, Tally& tally) {
    ReportedSuite& reported = report_.of(*suites_[place].suite);
    if (reported.startMs == 0) reported.startMs = millisecondsSinceTheEpoch();
    ReportedTest& entry = reported.tests.emplace_back(
        ReportedTest{.test = test.info, .disabled = test.disabled, .ran = true, .outcome = {}});
    entry.outcome = runAlone(test, entry);
    const std::string name = fullName(*test.info);
    switch (entry.outcome.result) {
        case TestOutcome::Result::Passed:
            ++tally.passed;
            break;
        case TestOutcome::Result::Skipped:
            tally.skipped[place].push_back(name);
            break;
        case TestOutcome::Result::Failed:
            tally.failed[place].push_back(name + parameters(*test.info));
            stopping_ = stopping_ || GTEST_FLAG_GET(fail_fast);
    }
}

// The report says, while the test runs, that the run ended in it; it is written again once it has ended.
TestOutcome Launcher::runAlone(const PlannedTest& test, ReportedTest& reported) {
    const std::string name = fullName(*test.info);
    if (!GTEST_FLAG_GET(brief)) {
        paint(Colour::Green, "[ RUN      ] ");
        std::printf("%s\n", name.c_str());
        std::fflush(stdout);
    }
    if (stopping_) {
        TestOutcome skipped = TestOutcome::skippedUnrun(*test.info, millisecondsSinceTheEpoch());
        say(test, skipped, "", 0);
        return skipped;
    }
    reported.outcome = TestOutcome{};
    reported.outcome.startMs = millisecondsSinceTheEpoch();
    reported.outcome.fail(*test.info, "The run ended while this test was running.");
    writeReport();
    std::filesystem::remove(records_ + "/record");
    std::vector<std::string> args = args_;
    args.insert(args.end(), {"--gtest_filter=" + name, "--gtest_repeat=1", "--gtest_shuffle=0",
                             "--gtest_brief=0", "--gtest_color=no"});
    const ChildEnd end = runChild(args, environment_);
    const std::optional<TestOutcome> recorded = readRecord(records_ + "/record");
    TestOutcome outcome = judge(*test.info, end, recorded);
    if (!recorded) outcome.startMs = reported.outcome.startMs;
    say(test, outcome, ownOutput(end.output, name), recorded ? recorded->parts.size() : 0);
    if (cutOffSignal() != 0) {
        reported.outcome = outcome;
        writeReport();
        dieOfCutOff();
    }
    return outcome;
}

// GoogleTest's record, as long as the child then ended as a test program ends on that result.
TestOutcome Launcher::judge(const testing::TestInfo& test, const ChildEnd& end,
                            std::optional<TestOutcome> recorded) const {
    if (!recorded) {
        TestOutcome outcome;
        outcome.elapsedMs = end.wallMs;
        if (!end.refusal.empty()) {
            outcome.fail(test, "The test's process could not be started: " + end.refusal);
        } else if (cutOffSignal() != 0) {
            outcome.fail(test, "The run was cut off by signal " + std::to_string(cutOffSignal()) + " (" +
                                   strsignal(cutOffSignal()) + ") while this test was running.");
        } else {
            outcome.fail(test, "The test's process " + end.howItEnded() + " before the test ended.");
        }
        return outcome;
    }
    if (!end.exitedWith(recorded->result == TestOutcome::Result::Failed ? 1 : 0)) {
        recorded->fail(test, "The test's process " + end.howItEnded() + " after the test ended.");
    }
    return *recorded;
}

// The test's own words when it did not pass, then the parts that its child did not print, then its end.
void Launcher::say(const PlannedTest& test, const TestOutcome& outcome, std::string_view output,
                   std::size_t printedParts) const {
    if (outcome.result != TestOutcome::Result::Passed) std::fwrite(output.data(), 1, output.size(), stdout);
    for (std::size_t i = printedParts; i < outcome.parts.size(); ++i) printPart(outcome.parts[i]);
    const std::string name = fullName(*test.info);
    const std::string time = " (" + std::to_string(outcome.elapsedMs) + " ms)";
    const char* const timed = GTEST_FLAG_GET(print_time) ? time.c_str() : "";
    if (outcome.result == TestOutcome::Result::Failed) {
        paint(Colour::Red, "[  FAILED  ] ");
        std::printf("%s%s%s\n", name.c_str(), parameters(*test.info).c_str(), timed);
    } else if (!GTEST_FLAG_GET(brief)) {
        paint(Colour::Green,
              outcome.result == TestOutcome::Result::Passed ? "[       OK ] " : "[  SKIPPED ] ");
        std::printf("%s%s\n", name.c_str(), timed);
    }
    std::fflush(stdout);
}

void Launcher::endRound(int number, const Tally& tally) const {
    const bool pretty = !GTEST_FLAG_GET(brief);
    const bool environments = number == GTEST_FLAG_GET(repeat) - 1 || GTEST_FLAG_GET(repeat) < 0 ||
                              GTEST_FLAG_GET(recreate_environments_when_repeating);
    if (pretty && toRun() > 0 && environments) {
        paint(Colour::Green, "[----------] ");
        std::printf("Global test environment tear-down\n");
    }
    paint(Colour::Green, "[==========] ");
    std::printf("%s from %s ran.", tests(toRun()).c_str(), suites(suitesToRun()).c_str());
    if (GTEST_FLAG_GET(print_time))
        std::printf(" (%lld ms total)", static_cast<long long>(tally.elapsedMs()));
    std::printf("\n");
    paint(Colour::Green, "[  PASSED  ] ");
    std::printf("%s.\n", tests(tally.passed).c_str());
    const int skipped = Tally::count(tally.skipped);
    const int failed = Tally::count(tally.failed);
    if (skipped > 0) {
        paint(Colour::Green, "[  SKIPPED ] ");
        std::printf("%s%s\n", tests(skipped).c_str(), pretty ? ", listed below:" : ".");
        for (const auto& [place, names] : pretty ? tally.skipped : decltype(tally.skipped){}) {
            for (const std::string& name : names) {
                paint(Colour::Green, "[  SKIPPED ] ");
                std::printf("%s\n", name.c_str());
            }
        }
    }
    if (pretty && failed > 0) {
        paint(Colour::Red, "[  FAILED  ] ");
        std::printf("%s, listed below:\n", tests(failed).c_str());
        for (const auto& [place, names] : tally.failed) {
            for (const std::string& name : names) {
                paint(Colour::Red, "[  FAILED  ] ");
                std::printf("%s\n", name.c_str());
            }
        }
        std::printf("\n%2d FAILED %s\n", failed, failed == 1 ? "TEST" : "TESTS");
    }
    if (const int disabled = disabledReported(); disabled > 0 && !GTEST_FLAG_GET(also_run_disabled_tests)) {
        if (failed == 0) std::printf("\n");
        paint(Colour::Yellow, "  YOU HAVE %d DISABLED %s\n\n", disabled, disabled == 1 ? "TEST" : "TESTS");
    }
    std::fflush(stdout);
}

void Launcher::writeReport() {
    if (reportFile_) reportFile_->write(report_);
}

int Launcher::toRun() const {
    int count = 0;
    for (const PlannedSuite& suite : suites_) count += suite.toRun();
    return count;
}

int Launcher::suitesToRun() const {
    return static_cast<int>(std::ranges::count_if(suites_, &PlannedSuite::runs));
}

int Launcher::disabledReported() const {
    int count = 0;
    for (const PlannedSuite& suite : suites_) {
        count += static_cast<int>(std::ranges::count_if(
            suite.tests, [](const PlannedTest& test) { return test.reported && test.disabled; }));
    }
    return count;
}

}  // namespace

std::vector<std::string> testsMatchingTheFilter(const std::vector<std::string>& args) {
    std::vector<std::string> listing = args;
    listing.emplace_back("--gtest_list_tests");
    // The shards stay, so that GoogleTest checks them, and touches the file that says it knows them.
    const ChildEnd end =
        runChild(listing, environmentWith({"GTEST_OUTPUT", "XML_OUTPUT_FILE", kRecord}, {startedHere()}));
    if (!end.exitedWith(0)) {
        std::fputs(end.output.c_str(), stdout);
        std::printf("The tests could not be listed: the program %s\n",
                    end.refusal.empty() ? end.howItEnded().c_str() : end.refusal.c_str());
        std::exit(EXIT_FAILURE);
    }
    // A suite's name with a dot, then its tests indented, each perhaps with a comment on its parameter.
    std::vector<std::string> names;
    std::string suite;
    std::size_t start = 0;
    const std::string& output = end.output;
    for (std::size_t stop = 0; (stop = output.find('\n', start)) != std::string::npos; start = stop + 1) {
        const std::string_view line(output.data() + start, stop - start);
        const std::string_view word =
            line.substr(0, line.find_first_of(" #", line.starts_with("  ") ? 2 : 0));
        if (line.starts_with("  "))
            names.push_back(suite + std::string(word.substr(2)));
        else if (word.ends_with('.'))
            suite = word;
    }
    return names;
}

int launch(const std::vector<std::string>& args, const std::vector<std::string>& matching) {
    const char* prematureExit = std::getenv("TEST_PREMATURE_EXIT_FILE");
    if (prematureExit != nullptr && *prematureExit != 0) std::ofstream{prematureExit};
    const int status = Launcher(args, matching).run();
    if (prematureExit != nullptr && *prematureExit != 0) std::filesystem::remove(prematureExit);
    return status;
}

}  // namespace dorvane::test
