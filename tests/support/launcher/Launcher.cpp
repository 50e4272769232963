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

// GoogleTest's "file:line: Failure" and the message, on lines of their own.
void printFailure(const testing::TestInfo& test, const std::string& why) {
    std::printf("%s:%d: Failure\n%s\n", test.file(), test.line(), why.c_str());
}

// GoogleTest's line for a test that ended: FAILED in any form of printing, OK or SKIPPED but when brief.
void printEnd(const testing::TestInfo& test, Result result, std::int64_t elapsedMs) {
    const std::string name = fullName(test);
    const std::string time = " (" + std::to_string(elapsedMs) + " ms)";
    const char* const timed = GTEST_FLAG_GET(print_time) ? time.c_str() : "";
    if (result == Result::Failed) {
        paint(Colour::Red, "[  FAILED  ] ");
        std::printf("%s%s%s\n", name.c_str(), parameters(test).c_str(), timed);
    } else if (!GTEST_FLAG_GET(brief)) {
        paint(Colour::Green, result == Result::Passed ? "[       OK ] " : "[  SKIPPED ] ");
        std::printf("%s%s\n", name.c_str(), timed);
    }
    std::fflush(stdout);
}

// --- The run ---

// Of the caller's: where the tests' reports go, which shard runs, and what a child of the launcher is told.
const char* const kOwnVariables[] = {"GTEST_OUTPUT",
                                     "XML_OUTPUT_FILE",
                                     "GTEST_TOTAL_SHARDS",
                                     "GTEST_SHARD_INDEX",
                                     "GTEST_SHARD_STATUS_FILE",
                                     "TEST_PREMATURE_EXIT_FILE",
                                     kAlone,
                                     kLauncher};

// What tells a child that this launcher started it.
std::string startedHere() {
    return std::string(kLauncher) + "=" + std::to_string(getpid());
}

std::int64_t millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// "The run was cut off by signal 15 (Terminated)"
std::string cutOff() {
    return "The run was cut off by signal " + std::to_string(cutOffSignal()) + " (" +
           strsignal(cutOffSignal()) + ")";
}

// GoogleTest's main dies at a failure with these flags: it breaks into the debugger, or lets the exception
// out of the test.
bool aFailureEndsTheProgram() {
    return GTEST_FLAG_GET(break_on_failure) || GTEST_FLAG_GET(throw_on_failure) ||
           !GTEST_FLAG_GET(catch_exceptions);
}

// What one round has come to so far. GoogleTest lists the tests that did not pass by their suites' places in
// the program, and the tests of each suite in the order in which they ran.
struct Tally {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int passed = 0;
    std::map<int, std::vector<std::string>> skipped;  // by the suite's place
    std::map<int, std::vector<std::string>> failed;   // each with its parameters
    std::set<int> failedSuites;                       // in their set-up or tear-down
    bool environmentFailed = false;

    std::int64_t elapsedMs() const { return millisecondsSince(start); }
    bool passes() const { return failed.empty() && failedSuites.empty() && !environmentFailed; }
    static int count(const std::map<int, std::vector<std::string>>& lists) {
        int count = 0;
        for (const auto& [suite, names] : lists) count += static_cast<int>(names.size());
        return count;
    }
};

class Launcher {
public:
    Launcher(std::vector<std::string> args, const std::vector<std::string>& matching,
             std::optional<ReportFile> reportFile, std::int64_t startMs)
        : args_(std::move(args)),
          shard_(thisShard()),
          suites_(plan(matching, shard_)),
          reportFile_(std::move(reportFile)),
          report_(ReportForm::named(reportFile_ ? reportFile_->format : "xml")),
          startMs_(startMs),
          environment_(
              environmentWith({std::begin(kOwnVariables), std::end(kOwnVariables)}, {startedHere()})) {
        // GoogleTest reports the suites in the program's order, however the run is shuffled.
        for (const PlannedSuite& suite : suites_) {
            if (std::ranges::any_of(suite.tests, &PlannedTest::reported)) report_.hold(*suite.suite);
        }
    }

    int run();

private:
    bool round(int number, std::optional<int> seed);
    void startRound(int number, std::optional<int> seed) const;
    void endRound(int number, const Tally& tally) const;
    void runSuite(int place, const std::vector<int>& order, bool firstRound, Tally& tally);
    void take(int place, const PlannedTest& test, Tally& tally);
    Result skipUnrun(const PlannedTest& test);
    Result runAlone(int place, const PlannedTest& test, Tally& tally);
    std::optional<std::string> judge(int place, const ChildEnd& end, const std::optional<Reported>& reported,
                                     Tally& tally) const;
    void sayWhatItLeftRunning(const testing::TestInfo& test);
    void writeReport(const std::string& text) const;
    void writeWholeReport() const;

    int toRun() const;
    int suitesToRun() const;
    int disabledReported() const;

    std::vector<std::string> args_;
    Shard shard_;
    std::vector<PlannedSuite> suites_;
    std::optional<ReportFile> reportFile_;
    RunReport report_;
    std::int64_t startMs_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::optional<int> firstSeed_;
    std::vector<std::string> environment_;
    std::set<pid_t> leftRunning_;  // already said
    bool stopping_ = false;        // a failure ended the round, which fails fast
};

int Launcher::run() {
    adoptWhatChildrenLeave();
    const int repeat = GTEST_FLAG_GET(repeat);
    bool passed = true;
    std::optional<int> seed;
    if (GTEST_FLAG_GET(shuffle)) seed = firstSeed_ = firstSeed();
    for (int number = 0; repeat < 0 || number < repeat; ++number) {
        passed = round(number, seed) && passed;
        if (seed) seed = nextSeed(*seed);
    }
    writeWholeReport();
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}

bool Launcher::round(int number, std::optional<int> seed) {
    const Order order = orderOf(suites_, seed);
    startRound(number, seed);
    Tally tally;
    stopping_ = false;
    for (const int suite : order.suites) runSuite(suite, order.tests[suite], number == 0, tally);
    endRound(number, tally);
    return tally.passes();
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
    const std::int64_t startMs = millisecondsSinceTheEpoch();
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
            report_.make({.test = test.info, .ran = false, .skipped = false, .startMs = 0, .elapsedMs = 0},
                         true, Result::Passed);
        }
    }
    const std::int64_t elapsed = millisecondsSince(start);
    if (std::ranges::any_of(suite.tests, &PlannedTest::reported))
        report_.timeSuite(*suite.suite, suite.runs() ? startMs : 0, elapsed);
    if (said && GTEST_FLAG_GET(print_time)) {
        paint(Colour::Green, "[----------] ");
        std::printf("%s from %s (%lld ms total)\n\n", tests(suite.toRun()).c_str(), suite.suite->name(),
                    static_cast<long long>(elapsed));
    }
    std::fflush(stdout);
}

// Runs the test, or skips it where a run that fails fast has failed, and counts how it ended.
void Launcher::take(int place, const PlannedTest& test, Tally& tally) {
    const Result result = stopping_ ? skipUnrun(test) : runAlone(place, test, tally);
    const std::string name = fullName(*test.info);
    switch (result) {
        case Result::Passed:
            ++tally.passed;
            break;
        case Result::Skipped:
            tally.skipped[place].push_back(name);
            break;
        case Result::Failed:
            tally.failed[place].push_back(name + parameters(*test.info));
    }
    const bool suiteFailed = tally.failedSuites.contains(place);
    stopping_ = stopping_ || (GTEST_FLAG_GET(fail_fast) && (result == Result::Failed || suiteFailed));
}

// As GoogleTest skips the rest of a round that is to end at its first failure.
Result Launcher::skipUnrun(const PlannedTest& test) {
    const testing::TestInfo& info = *test.info;
    if (!GTEST_FLAG_GET(brief)) {
        paint(Colour::Green, "[ RUN      ] ");
        std::printf("%s\n", fullName(info).c_str());
    }
    std::printf("%s:%d: Skipped\n\n", info.file(), info.line());
    printEnd(info, Result::Skipped, 0);
    report_.make(
        {.test = &info, .ran = true, .skipped = true, .startMs = millisecondsSinceTheEpoch(), .elapsedMs = 0},
        test.disabled, Result::Skipped);
    return Result::Skipped;
}

// The child prints the test's own lines and writes its report; the launcher adds what the child could not
// say. While the test runs, the run's report says that the run ended in it.
Result Launcher::runAlone(int place, const PlannedTest& test, Tally& tally) {
    const testing::TestInfo& info = *test.info;
    writeReport(report_.endedIn(&info, startMs_));
    const MemoryFile record;
    std::vector<std::string> args = args_;
    // Last, so that they count over the run's own, a flag file's too.
    args.insert(args.end(), {"--gtest_filter=" + fullName(info), "--gtest_repeat=1", "--gtest_shuffle=0",
                             "--gtest_output=" + report_.form().format() + ":" + record.path()});
    const std::int64_t startMs = millisecondsSinceTheEpoch();
    const ChildEnd end = runChild(args, environment_);
    if (cutOffSignal() == 0) sayWhatItLeftRunning(info);
    const std::optional<Reported> reported = report_.take(info, test.disabled, record.contents());
    const std::optional<std::string> failure = judge(place, end, reported, tally);
    if (!reported) {
        report_.make(
            {.test = &info, .ran = true, .skipped = false, .startMs = startMs, .elapsedMs = end.wallMs},
            test.disabled, Result::Failed);
    }
    if (failure) {
        report_.fail(info, placeOf(info) + *failure);
        printFailure(info, *failure);
        printEnd(info, Result::Failed, end.wallMs);
    }
    if (cutOffSignal() != 0) {
        // The test ended well all the same; the run did not.
        if (!failure) report_.failTheRun(kNoPlace + cutOff());
        writeWholeReport();
        dieOfCutOff();
    }
    if (failure && aFailureEndsTheProgram()) {
        writeWholeReport();
        endAs(end);
    }
    return failure || !reported ? Result::Failed : reported->result;
}

// Nothing when the child ended as a test program ends on what its report says: with status 1 where anything
// failed, and 0 otherwise. Else what the launcher has to say.
std::optional<std::string> Launcher::judge(int place, const ChildEnd& end,
                                           const std::optional<Reported>& reported, Tally& tally) const {
    if (!end.refusal.empty()) return "The test's process could not be started: " + end.refusal;
    if (reported) {
        tally.environmentFailed = tally.environmentFailed || reported->environmentFailed;
        if (reported->suiteFailed) tally.failedSuites.insert(place);
        if (end.exitedWith(reported->anythingFailed() ? 1 : 0)) return std::nullopt;
    }
    if (cutOffSignal() != 0) return cutOff() + " while this test was running.";
    return "The test's process " + end.howItEnded() + (reported ? " after" : " before") + " the test ended.";
}

// A process that the test started and left running is given a short while, and then left to itself.
void Launcher::sayWhatItLeftRunning(const testing::TestInfo& test) {
    std::vector<pid_t> left = processesLeftRunning();
    std::erase_if(left, [this](pid_t process) { return leftRunning_.contains(process); });
    for (const pid_t process : afterAShortWhile(left)) {
        std::printf("%s left process %s running; the run goes on without it.\n", fullName(test).c_str(),
                    described(process).c_str());
        leftRunning_.insert(process);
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
    if (pretty && !tally.passes()) {
        const int failed = Tally::count(tally.failed);
        paint(Colour::Red, "[  FAILED  ] ");
        std::printf("%s, listed below:\n", tests(failed).c_str());
        for (const auto& [place, names] : tally.failed) {
            for (const std::string& name : names) {
                paint(Colour::Red, "[  FAILED  ] ");
                std::printf("%s\n", name.c_str());
            }
        }
        std::printf("\n%2d FAILED %s\n", failed, failed == 1 ? "TEST" : "TESTS");
        for (const int place : tally.failedSuites) {
            paint(Colour::Red, "[  FAILED  ] ");
            std::printf("%s: SetUpTestSuite or TearDownTestSuite\n", suites_[place].suite->name());
        }
        if (const auto count = static_cast<int>(tally.failedSuites.size()); count > 0)
            std::printf("\n%2d FAILED TEST %s\n", count, count == 1 ? "SUITE" : "SUITES");
    }
    if (const int disabled = disabledReported(); disabled > 0 && !GTEST_FLAG_GET(also_run_disabled_tests)) {
        if (tally.passes()) std::printf("\n");
        paint(Colour::Yellow, "  YOU HAVE %d DISABLED %s\n\n", disabled, disabled == 1 ? "TEST" : "TESTS");
    }
    std::fflush(stdout);
}

void Launcher::writeReport(const std::string& text) const {
    if (reportFile_) reportFile_->write(text);
}

void Launcher::writeWholeReport() const {
    if (reportFile_) reportFile_->write(report_.whole(startMs_, millisecondsSince(start_), firstSeed_));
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

// The names of the tests that the run's filter selects, disabled ones too, in the program's order. Exits
// when the program cannot list them, or GoogleTest turns down its shards.
std::vector<std::string> testsMatchingTheFilter(const std::vector<std::string>& args) {
    std::vector<std::string> listing = args;
    // GoogleTest writes a list as the report; the run's report is the launcher's.
    listing.insert(listing.end(), {"--gtest_list_tests", "--gtest_output="});
    // The shards stay, so that GoogleTest checks them, and touches the file that says it knows them.
    std::string output;
    const ChildEnd end = runChild(
        listing, environmentWith({"GTEST_OUTPUT", "XML_OUTPUT_FILE", kAlone, kLauncher}, {startedHere()}),
        &output);
    if (!end.exitedWith(0)) {
        std::fputs(output.c_str(), stdout);
        std::printf("The tests could not be listed: the program %s\n",
                    end.refusal.empty() ? end.howItEnded().c_str() : end.refusal.c_str());
        if (cutOffSignal() != 0) dieOfCutOff();
        std::exit(EXIT_FAILURE);
    }
    // A suite's name with a dot, then its tests indented, each perhaps with a comment on its parameter.
    std::vector<std::string> names;
    std::string suite;
    std::size_t start = 0;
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

// A test's own lines, as GoogleTest's printer prints them; the run's head, its suites and its summary are the
// launcher's to print. A failure in the suite's set-up or tear-down goes into the report.
class OwnLines : public testing::EmptyTestEventListener {
public:
    explicit OwnLines(testing::TestEventListener* printer) : printer_(printer) {}

    void OnTestStart(const testing::TestInfo& test) override { printer_->OnTestStart(test); }
    void OnTestPartResult(const testing::TestPartResult& part) override { printer_->OnTestPartResult(part); }
    void OnTestEnd(const testing::TestInfo& test) override { printer_->OnTestEnd(test); }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override {
        if (suite.ad_hoc_test_result().Failed()) testing::Test::RecordProperty(kSuiteFailed, "yes");
    }

private:
    std::unique_ptr<testing::TestEventListener> printer_;
};

}  // namespace

int launch(const std::vector<std::string>& args) {
    prepareForChildren();
    catchCutOffs();
    const std::int64_t startMs = millisecondsSinceTheEpoch();
    const std::optional<ReportFile> reportFile =
        ReportFile::requested(std::filesystem::path(args.front()).filename());
    // Until the first test starts, a report that says the run ended before it: a run cut off at any moment
    // leaves a report that reads as failed, and none that an earlier run left.
    if (reportFile)
        reportFile->write(RunReport(ReportForm::named(reportFile->format)).endedIn(nullptr, startMs));
    const std::vector<std::string> matching = testsMatchingTheFilter(args);
    if (matching.size() <= 1 && GTEST_FLAG_GET(repeat) == 1) {
        if (reportFile) std::filesystem::remove(reportFile->path);
        stopCatchingCutOffs();
        if (cutOffSignal() != 0) dieOfCutOff();
        return RUN_ALL_TESTS();
    }
    const char* prematureExit = std::getenv("TEST_PREMATURE_EXIT_FILE");
    if (prematureExit != nullptr && *prematureExit != 0) std::ofstream{prematureExit};
    const int status = Launcher(args, matching, reportFile, startMs).run();
    if (prematureExit != nullptr && *prematureExit != 0) std::filesystem::remove(prematureExit);
    return status;
}

void beOneTestOfARun(const char* launcherPid) {
    dieWithTheLauncher(launcherPid);
    unsetenv(kLauncher);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new OwnLines(listeners.Release(listeners.default_result_printer())));
}

}  // namespace dorvane::test
