// The launcher, run on the planted tests (PlantedTests.cpp). Where GoogleTest can run them in one process,
// its own main is the measure: the launcher's output, its status and its report must be GoogleTest's, but
// for the times. Where it cannot (a test that exits, crashes, or is cut off takes GoogleTest's whole program
// with it), the launcher is held against what happened. No run leaves anything in its TMPDIR.
#include <cjson/cJSON.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Files.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/launcher/Child.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX leaves it undeclared

namespace dorvane::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;

// The planted tests that GoogleTest's own main can run to their end in one process.
const std::string kWhatGoogleTestSurvives =
    "--gtest_filter=-Planted.ExitsBeforeItsEnd:Planted.Crashes:Planted.PassesAndThenItsProcessFails";
// Planted tests that pass.
const std::string kPassing = "--gtest_filter=Planted.Passes:PlantedToo.Passes:Small/PlantedNumbers.AreOdd/0";

// How the planted program is started: as it is, or by a program that starts it (env, valgrind), with
// variables of its own, and its standard input a terminal.
struct Start {
    std::vector<std::string> args;
    std::vector<std::string> variables = {};
    std::vector<std::string> wrapper = {};
    const char* terminal = nullptr;  // the terminal's name, which becomes the program's own
};

// The planted program, started in a folder of its own, with none of the variables of GoogleTest or of the
// launcher that this test's own run has, and its output and errors in files of their own.
class Planted {
public:
    Planted(const TempDirectory& folder, const Start& start) {
        const int run = ++runs_;
        output_ = folder.file("output-" + std::to_string(run));
        errors_ = folder.file("errors-" + std::to_string(run));
        std::vector<std::string> args = start.wrapper;
        args.emplace_back(PLANTED_TESTS);
        args.insert(args.end(), start.args.begin(), start.args.end());
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view entry(*variable);
            if (!entry.starts_with("GTEST_") && !entry.starts_with("DORVANE_TEST_"))
                environment.emplace_back(entry);
        }
        environment.insert(environment.end(), start.variables.begin(), start.variables.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
        if (start.terminal != nullptr)
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, start.terminal, O_RDWR, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // A session of its own, whose controlling terminal is the one opened above.
        if (start.terminal != nullptr) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        const std::vector<char*> argv = pointersTo(args);
        const std::vector<char*> envp = pointersTo(environment);
        EXPECT_EQ(posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()), 0)
            << argv[0];
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    Planted(const Planted&) = delete;
    Planted& operator=(const Planted&) = delete;
    ~Planted() {
        if (pid_ == 0) return;
        kill(pid_, SIGKILL);
        end();
    }

    pid_t pid() const { return pid_; }
    bool hasEnded() {
        if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = 0;
        return pid_ == 0;
    }
    // Its status; killed, and -1, when it has not ended within a minute.
    int end() {
        for (int wait = 0; wait < 6000; ++wait) {
            if (hasEnded()) return status_;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
        return -1;
    }
    std::string output() const { return engine::files::read(output_).value_or(""); }
    std::string errors() const { return engine::files::read(errors_).value_or(""); }

private:
    static inline int runs_ = 0;
    pid_t pid_ = 0;
    int status_ = -1;
    std::string output_, errors_;
};

struct Ran {
    std::string output, errors;
    int status;
};

bool exitedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// Times differ from run to run, and nothing else may: "(12 ms)" and "(12 ms total)" lose their numbers.
std::string timeless(std::string text) {
    for (std::size_t at = text.find(" ms"); at != std::string::npos; at = text.find(" ms", at + 1)) {
        std::size_t digits = at;
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1])) != 0) --digits;
        if (digits < at && digits > 0 && text[digits - 1] == '(') {
            text.replace(digits, at - digits, "#");
            at = digits;
        }
    }
    return text;
}

// An XML report as libxml2 reads it, with its times and stamps taken out: the same elements, attributes in
// the same order and the same text, however each was written.
std::string timelessXml(const std::string& text) {
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "report.xml", nullptr,
                      XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA | XML_PARSE_RECOVER | XML_PARSE_NOERROR |
                          XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!document) return "not XML: " + text;
    std::vector<xmlNode*> nodes{xmlDocGetRootElement(document.get())};
    while (!nodes.empty()) {
        xmlNode* node = nodes.back();
        nodes.pop_back();
        for (; node != nullptr; node = node->next) {
            for (const char* timed : {"time", "timestamp"}) {
                if (xmlHasProp(node, reinterpret_cast<const xmlChar*>(timed)) != nullptr)
                    xmlSetProp(node, reinterpret_cast<const xmlChar*>(timed),
                               reinterpret_cast<const xmlChar*>("#"));
            }
            if (node->children != nullptr) nodes.push_back(node->children);
        }
    }
    xmlChar* dumped = nullptr;
    int size = 0;
    xmlDocDumpFormatMemory(document.get(), &dumped, &size, 1);
    std::string written(reinterpret_cast<const char*>(dumped), static_cast<std::size_t>(size));
    xmlFree(dumped);
    return written;
}

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

Json parsed(const std::string& text) {
    return {cJSON_Parse(text.c_str()), cJSON_Delete};
}

void forgetTimes(cJSON* item) {
    for (cJSON* child = item != nullptr ? item->child : nullptr; child != nullptr; child = child->next) {
        if (child->string != nullptr &&
            (std::strcmp(child->string, "time") == 0 || std::strcmp(child->string, "timestamp") == 0)) {
            cJSON_SetValuestring(child, "#");
        }
        forgetTimes(child);
    }
}

std::string timelessJson(const std::string& text) {
    const Json report = parsed(text);
    forgetTimes(report.get());
    const std::unique_ptr<char, decltype(&cJSON_free)> printed(cJSON_Print(report.get()), cJSON_free);
    return printed ? printed.get() : "not JSON: " + text;
}

std::string timelessReport(const std::string& text, const std::string& form) {
    return form == "json" ? timelessJson(text) : timelessXml(text);
}

// Each test's result in a JSON report, by its full name, in the report's order: "passed", "skipped",
// "failed" or "not run", and the failures' messages, less their places.
std::vector<std::pair<std::string, std::string>> resultsIn(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> results;
    const Json report = parsed(text);
    const cJSON* suite = nullptr;
    cJSON_ArrayForEach(suite, cJSON_GetObjectItem(report.get(), "testsuites")) {
        const cJSON* test = nullptr;
        cJSON_ArrayForEach(test, cJSON_GetObjectItem(suite, "testsuite")) {
            const std::string result = cJSON_GetStringValue(cJSON_GetObjectItem(test, "result"));
            std::string said = result == "SUPPRESSED" ? "not run"
                               : result == "SKIPPED"  ? "skipped"
                                                      : "passed";
            const cJSON* failure = nullptr;
            cJSON_ArrayForEach(failure, cJSON_GetObjectItem(test, "failures")) {
                const std::string message = cJSON_GetStringValue(cJSON_GetObjectItem(failure, "failure"));
                said = said == "passed" ? "failed: " : said.append("; ");
                said += message.substr(message.find('\n') + 1);
            }
            results.emplace_back(std::string(cJSON_GetStringValue(cJSON_GetObjectItem(suite, "name"))) + "." +
                                     cJSON_GetStringValue(cJSON_GetObjectItem(test, "name")),
                                 said);
        }
    }
    return results;
}

// The tests that a run's output says it started, in its order.
std::vector<std::string> testsStartedIn(const std::string& output) {
    std::vector<std::string> started;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("[ RUN      ] ")) started.push_back(line.substr(13));
    }
    return started;
}

// The output from the summary of the last round on.
std::string summaryIn(const std::string& output) {
    const std::size_t at = output.rfind("[==========] ");
    return at == std::string::npos ? output : output.substr(at);
}

// Every run of the planted program gets a TMPDIR of its own, and must leave it as it found it.
class LauncherTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_THAT(scratch_.names(), IsEmpty()) << "left in TMPDIR"; }

    Start withScratch(Start start) const {
        start.variables.insert(start.variables.begin(), "TMPDIR=" + scratch_.path());
        return start;
    }
    // Through the launcher.
    Ran run(const TempDirectory& folder, const Start& start) const {
        Planted planted(folder, withScratch(start));
        const int status = planted.end();
        return {planted.output(), planted.errors(), status};
    }
    // GoogleTest's own main: the program runs all its tests itself.
    Ran runByGoogleTest(const TempDirectory& folder, Start start) const {
        start.variables.emplace_back("DORVANE_TEST_ALONE=1");
        return run(folder, start);
    }

    TempDirectory ours_, theirs_, scratch_;
};

// --- Where GoogleTest's own main is the measure ---

struct Flags {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> variables;
    bool reportsOneRound = true;  // GoogleTest's report keeps only the last round
};

// A case's name, where GoogleTest would print its bytes.
void PrintTo(const Flags& flags, std::ostream* out) {
    *out << flags.name;
}

class AsGoogleTestSaysIt : public LauncherTest, public testing::WithParamInterface<Flags> {};

TEST_P(AsGoogleTestSaysIt, OnStandardOutputAndErrorAndInBothReports) {
    const Flags& flags = GetParam();
    for (const std::string form : {"xml", "json"}) {
        SCOPED_TRACE(form);
        std::vector<std::string> args = flags.args;
        args.insert(args.end(), {kWhatGoogleTestSurvives, "--gtest_output=" + form + ":report"});
        const Ran ours = run(ours_, {.args = args, .variables = flags.variables});
        const Ran theirs = runByGoogleTest(theirs_, {.args = args, .variables = flags.variables});
        EXPECT_EQ(timeless(ours.output), timeless(theirs.output));
        EXPECT_EQ(ours.errors, theirs.errors);
        EXPECT_EQ(ours.status, theirs.status);
        if (flags.reportsOneRound) {
            EXPECT_EQ(timelessReport(ours_.read("report"), form),
                      timelessReport(theirs_.read("report"), form));
        }
    }
}

const Flags kFlags[] = {
    {.name = "Whole", .args = {}, .variables = {}},
    {.name = "Shuffled", .args = {"--gtest_shuffle", "--gtest_random_seed=7"}, .variables = {}},
    {.name = "FailingFast", .args = {"--gtest_fail_fast"}, .variables = {}},
    {.name = "Brief", .args = {"--gtest_brief=1"}, .variables = {}},
    {.name = "WithTheDisabled", .args = {"--gtest_also_run_disabled_tests"}, .variables = {}},
    {.name = "Untimed", .args = {"--gtest_print_time=0"}, .variables = {}},
    {.name = "Filtered", .args = {"--gtest_filter=Planted.*:-Planted.Skips"}, .variables = {}},
    {.name = "FirstOfThreeShards", .args = {}, .variables = {"GTEST_TOTAL_SHARDS=3", "GTEST_SHARD_INDEX=0"}},
    {.name = "SecondOfThreeShards", .args = {}, .variables = {"GTEST_TOTAL_SHARDS=3", "GTEST_SHARD_INDEX=1"}},
    {.name = "ThirdOfThreeShards", .args = {}, .variables = {"GTEST_TOTAL_SHARDS=3", "GTEST_SHARD_INDEX=2"}},
    {.name = "Repeated", .args = {"--gtest_repeat=2"}, .variables = {}, .reportsOneRound = false},
    {.name = "ShuffledRepeatedFailingFast",
     .args = {"--gtest_shuffle", "--gtest_random_seed=99998", "--gtest_repeat=3", "--gtest_fail_fast"},
     .variables = {},
     .reportsOneRound = false},
    // A suite whose only test is the one that its process runs says just what GoogleTest says of it.
    {.name = "SuiteFailingToSetUp", .args = {}, .variables = {"PLANTED_SUITE=fails-to-set-up"}},
    {.name = "SuiteFailingToTearDown", .args = {}, .variables = {"PLANTED_SUITE=fails-to-tear-down"}},
};

INSTANTIATE_TEST_SUITE_P(Launcher, AsGoogleTestSaysIt, testing::ValuesIn(kFlags),
                         [](const testing::TestParamInfo<Flags>& flags) { return flags.param.name; });

// Each test's process sets the environment up and tears it down for itself, so what the environment says
// is said once for each test; the rest is GoogleTest's. Where GoogleTest 1.12's JSON report of the run is no
// JSON (a comma is missing after a failure in an environment), the launcher's must still be.
struct Environment {
    const char* name;
    std::string variable;  // what the planted environment is to do
    std::string said;      // in the output, and in the report where it fails
};

void PrintTo(const Environment& environment, std::ostream* out) {
    *out << environment.name;
}

class AnEnvironment : public LauncherTest, public testing::WithParamInterface<Environment> {};

TEST_P(AnEnvironment, IsSaidCountedAndReportedAsGoogleTestDoes) {
    const Environment& environment = GetParam();
    for (const std::string form : {"xml", "json"}) {
        SCOPED_TRACE(form);
        const Start start{.args = {kWhatGoogleTestSurvives, "--gtest_output=" + form + ":report"},
                          .variables = {environment.variable}};
        const Ran ours = run(ours_, start);
        const Ran theirs = runByGoogleTest(theirs_, start);
        EXPECT_THAT(ours.output, HasSubstr(environment.said));
        EXPECT_EQ(timeless(summaryIn(ours.output)), timeless(summaryIn(theirs.output)));
        EXPECT_EQ(ours.status, theirs.status);
        const std::string theirReport = timelessReport(theirs_.read("report"), form);
        if (theirReport.starts_with("not JSON")) {
            EXPECT_THAT(timelessJson(ours_.read("report")),
                        AllOf(Not(HasSubstr("not JSON")), HasSubstr(environment.said)));
        } else {
            EXPECT_EQ(timelessReport(ours_.read("report"), form), theirReport);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Launcher, AnEnvironment,
                         testing::Values(Environment{.name = "FailingToSetUp",
                                                     .variable = "PLANTED_ENVIRONMENT=fails-to-set-up",
                                                     .said = "planted in the environment's set-up"},
                                         Environment{.name = "FailingToTearDown",
                                                     .variable = "PLANTED_ENVIRONMENT=fails-to-tear-down",
                                                     .said = "planted in the tear-down"},
                                         Environment{.name = "Skipping",
                                                     .variable = "PLANTED_ENVIRONMENT=skips",
                                                     .said = "planted to skip the environment"}),
                         [](const testing::TestParamInfo<Environment>& environment) {
                             return environment.param.name;
                         });

// However the report is asked for, it is one report of the whole run, where GoogleTest puts it.
TEST_F(LauncherTest, AReportAskedForInAnyWayIsOneReportWhereGoogleTestWritesIt) {
    ours_.write("flags", "--gtest_output=json:flagged.json\n");
    theirs_.write("flags", "--gtest_output=json:flagged.json\n");
    const struct {
        Start start;
        std::string report;
    } kWays[] = {
        {{.args = {"--gtest_output=xml:"}}, "planted_tests.xml"},
        {{.args = {"--gtest_output=xml:reports/"}}, "reports/planted_tests.xml"},
        {{.args = {"--gtest_output=json"}}, "test_detail.json"},
        {{.args = {}, .variables = {"GTEST_OUTPUT=json:variable.json"}}, "variable.json"},
        {{.args = {"--gtest_flagfile=flags"}}, "flagged.json"},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.report);
        Start start = way.start;
        start.args.push_back(kWhatGoogleTestSurvives);
        run(ours_, start);
        runByGoogleTest(theirs_, start);
        const std::string form = way.report.ends_with("json") ? "json" : "xml";
        EXPECT_EQ(timelessReport(ours_.read(way.report), form),
                  timelessReport(theirs_.read(way.report), form));
        EXPECT_THAT(ours_.read(way.report), HasSubstr("Small/PlantedNumbers"));
    }
    const auto reports = [](const TempDirectory& folder) {
        std::set<std::string> names = folder.names();
        std::erase_if(names, [](const std::string& name) {
            return name.starts_with("output-") || name.starts_with("errors-");
        });
        return names;
    };
    EXPECT_EQ(reports(ours_), reports(theirs_));
}

// The flags that end GoogleTest's main at a failure end the run there, as the failing test's process ended.
TEST_F(LauncherTest, AFailureThatEndsGoogleTestsMainEndsTheRun) {
    const std::string tests = "--gtest_filter=Planted.Passes:Planted.Fails:Planted.Throws*:PlantedToo.Passes";
    for (const Start& start :
         {Start{.args = {"--gtest_break_on_failure", tests}},
          Start{.args = {"--gtest_throw_on_failure", tests}},
          Start{.args = {"--gtest_catch_exceptions=0", tests}, .variables = {"PLANTED_THROW=1"}}}) {
        SCOPED_TRACE(start.args.front());
        const Ran ours = run(ours_, start);
        const Ran theirs = runByGoogleTest(theirs_, start);
        EXPECT_TRUE(WIFSIGNALED(ours.status)) << ours.status;
        EXPECT_EQ(ours.status, theirs.status);
        EXPECT_EQ(testsStartedIn(ours.output), testsStartedIn(theirs.output));
    }
}

// LeakSanitizer speaks as the test's process ends, after the test.
TEST_F(LauncherTest, ALeakIsReportedAndFailsTheRun) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "LeakSanitizer is built in only with scripts/test --sanitize";
#endif
    const Start start{
        .args = {"--gtest_filter=Planted.Passes:Planted.LeaksWhenAsked", "--gtest_output=json:report"},
        .variables = {"PLANTED_LEAK=1"}};
    const Ran ours = run(ours_, start);
    const Ran theirs = runByGoogleTest(theirs_, start);
    for (const Ran& ran : {ours, theirs}) {
        EXPECT_THAT(ran.errors, AllOf(HasSubstr("ERROR: LeakSanitizer: detected memory leaks"),
                                      HasSubstr("launcher/PlantedTests.cpp:")));
        EXPECT_FALSE(exitedWith(ran.status, 0)) << ran.status;
    }
    EXPECT_THAT(resultsIn(ours_.read("report")),
                ElementsAre(Pair("Planted.Passes", "passed"),
                            Pair("Planted.LeaksWhenAsked",
                                 "failed: The test's process exited with status 1 after the test ended.")));
}

// valgrind starts the program itself, which starts its tests' processes: under valgrind too, where it is
// asked to trace them.
TEST_F(LauncherTest, ARunUnderValgrindRunsAsOneWithout) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "valgrind cannot run a program built with AddressSanitizer";
#endif
    const std::string tests = "--gtest_filter=Planted.Passes:Planted.Fails:PlantedToo.Passes";
    const Ran theirs = runByGoogleTest(theirs_, {.args = {tests}});
    for (const std::vector<std::string>& valgrind :
         {std::vector<std::string>{"valgrind", "-q", "--error-exitcode=99"},
          std::vector<std::string>{"valgrind", "-q", "--error-exitcode=99", "--trace-children=yes"}}) {
        SCOPED_TRACE(valgrind.back());
        const Ran ours = run(ours_, {.args = {tests}, .wrapper = valgrind});
        EXPECT_EQ(timeless(ours.output), timeless(theirs.output));
        EXPECT_EQ(ours.status, theirs.status);
    }
    const Ran one = run(ours_, {.args = {"--gtest_filter=Planted.Passes"}, .wrapper = {"valgrind", "-q"}});
    EXPECT_THAT(one.output, HasSubstr("[  PASSED  ] 1 test."));
    EXPECT_TRUE(exitedWith(one.status, 0)) << one.status << one.errors;
}

// --- Where a test takes its process with it ---

struct Around {
    const char* name;
    std::vector<std::string> variables;
    std::vector<std::string> wrapper;
};

void PrintTo(const Around& around, std::ostream* out) {
    *out << around.name;
}

class WhateverTheRunsSurroundings : public LauncherTest, public testing::WithParamInterface<Around> {};

// The report asked for in the environment, as a CI's runner may ask for it.
TEST_P(WhateverTheRunsSurroundings, ATestPassesOnlyWhenItsProcessLivedToItsEndAndEndedWell) {
    Start start{.args = {}, .variables = {"GTEST_OUTPUT=json:report"}, .wrapper = GetParam().wrapper};
    start.variables.insert(start.variables.end(), GetParam().variables.begin(), GetParam().variables.end());
    const Ran ran = run(ours_, start);
    EXPECT_THAT(
        resultsIn(ours_.read("report")),
        ElementsAre(
            Pair("Planted.Passes", "passed"), Pair("Planted.Fails", HasSubstr("failed: Expected equality")),
            Pair("Planted.FailsInBytesThatAreNotUtf8", "failed: Failed\nplanted: \u00ff\u00fe"),
            Pair("Planted.Skips", "skipped"), Pair("Planted.DISABLED_FailsIfRun", "not run"),
            Pair("Planted.ExitsBeforeItsEnd",
                 "failed: The test's process exited with status 0 before the test ended."),
            Pair("Planted.Crashes",
                 "failed: The test's process was ended by signal 6 (Aborted) before the test ended."),
            Pair("Planted.PassesAndThenItsProcessFails",
                 "failed: The test's process exited with status 3 after the test ended."),
            Pair("Planted.HangsWhenAsked", "passed"), Pair("Planted.ReadsTheTerminalWhenAsked", "passed"),
            Pair("Planted.LeaksWhenAsked", "passed"), Pair("Planted.ThrowsWhenAsked", "passed"),
            Pair("Planted.LeavesAProcessRunningWhenAsked", "passed"), Pair("PlantedToo.Passes", "passed"),
            Pair("DISABLED_PlantedAside.Passes", "not run"), Pair("PlantedSuite.Passes", "passed"),
            Pair("Small/PlantedNumbers.AreOdd/0", "passed"),
            Pair("Small/PlantedNumbers.AreOdd/1", HasSubstr("failed: Expected equality")),
            Pair("Small/PlantedNumbers.AreOdd/2", "passed")));
    EXPECT_THAT(ran.output, AllOf(HasSubstr("[  FAILED  ] Planted.ExitsBeforeItsEnd ("),
                                  HasSubstr("[  FAILED  ] Planted.Crashes ("),
                                  HasSubstr("[       OK ] Planted.PassesAndThenItsProcessFails ("),
                                  HasSubstr("[  FAILED  ] Planted.PassesAndThenItsProcessFails ("),
                                  HasSubstr("\n[  PASSED  ] 10 tests.\n[  SKIPPED ] 1 test, listed below:\n"),
                                  HasSubstr("\n 6 FAILED TESTS\n  YOU HAVE 2 DISABLED TESTS\n")));
    EXPECT_TRUE(exitedWith(ran.status, 1)) << ran.status;
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, WhateverTheRunsSurroundings,
    testing::Values(
        Around{.name = "AsTheyAre", .variables = {}, .wrapper = {}},
        Around{.name = "WithSigchldIgnored", .variables = {}, .wrapper = {"env", "--ignore-signal=CHLD"}},
        Around{.name = "WithoutTmpdir", .variables = {"TMPDIR=/nonexistent/tmp"}, .wrapper = {}}),
    [](const testing::TestParamInfo<Around>& around) { return around.param.name; });

TEST_F(LauncherTest, ARepeatedRunReportsEveryRoundOfEveryTest) {
    run(ours_,
        {.args = {"--gtest_repeat=2", "--gtest_filter=Planted.Passes:Planted.Crashes:Planted.DISABLED_*",
                  "--gtest_output=json:report"}});
    EXPECT_THAT(resultsIn(ours_.read("report")),
                ElementsAre(Pair("Planted.Passes", "passed"), Pair("Planted.DISABLED_FailsIfRun", "not run"),
                            Pair("Planted.Crashes", HasSubstr("failed")), Pair("Planted.Passes", "passed"),
                            Pair("Planted.Crashes", HasSubstr("failed"))));
}

TEST_F(LauncherTest, ShardsRunEachTestOnceAndTouchTheFileThatSaysTheyAreKnown) {
    std::map<std::string, int> runs;
    for (const char* shard : {"0", "1", "2"}) {
        const Ran ran =
            run(ours_, {.args = {},
                        .variables = {"GTEST_TOTAL_SHARDS=3", std::string("GTEST_SHARD_INDEX=") + shard,
                                      "GTEST_SHARD_STATUS_FILE=" + ours_.file(shard)}});
        for (const std::string& test : testsStartedIn(ran.output)) ++runs[test];
        EXPECT_TRUE(std::filesystem::exists(ours_.file(shard))) << "shard " << shard;
    }
    EXPECT_EQ(runs.size(), 17U);
    for (const auto& [test, count] : runs) EXPECT_EQ(count, 1) << test;
}

TEST_F(LauncherTest, ASingleTestRunsInTheProgramsOwnProcess) {
    const Ran ran = run(ours_, {.args = {"--gtest_filter=Planted.Crashes"}});
    EXPECT_TRUE(WIFSIGNALED(ran.status) && WTERMSIG(ran.status) == SIGABRT) << ran.status;
}

// The test's process reads the terminal as the launcher would: it is in the terminal's foreground.
TEST_F(LauncherTest, ATestReadsTheTerminal) {
    int terminal = -1;
    int program = -1;
    char name[64];
    ASSERT_EQ(openpty(&terminal, &program, name, nullptr, nullptr), 0);
    close(program);
    Planted planted(ours_,
                    withScratch({.args = {"--gtest_filter=Planted.Passes:Planted.ReadsTheTerminalWhenAsked"},
                                 .variables = {"PLANTED_READ=1"},
                                 .terminal = name}));
    ASSERT_EQ(write(terminal, "typed\n", 6), 6);
    const int status = planted.end();
    close(terminal);
    EXPECT_TRUE(exitedWith(status, 0)) << status << planted.output();
    EXPECT_THAT(planted.output(), HasSubstr("[       OK ] Planted.ReadsTheTerminalWhenAsked"));
}

// A process that a test leaves running holds up nothing: it is given a short while, and then left.
TEST_F(LauncherTest, AProcessThatATestLeavesRunningIsNamedAndLeft) {
    const auto start = std::chrono::steady_clock::now();
    const Ran ran =
        run(ours_, {.args = {"--gtest_filter=Planted.LeavesAProcessRunningWhenAsked:PlantedToo.Passes"},
                    .variables = {"PLANTED_LEAVE=" + ours_.file("left")}});
    const pid_t left = std::stoi("0" + ours_.read("left"));
    ASSERT_GT(left, 0);
    kill(left, SIGKILL);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_THAT(ran.output,
                HasSubstr("Planted.LeavesAProcessRunningWhenAsked left process " + std::to_string(left) +
                          " (sleep) running; the run goes on without it.\n"));
    EXPECT_THAT(ran.output, HasSubstr("[  PASSED  ] 2 tests."));
    EXPECT_TRUE(exitedWith(ran.status, 0)) << ran.status;
}

// --- The report, true at every instant ---

struct Report {
    bool whole = false;  // parsed, its tests counted
    int tests = 0, failures = 0;
    std::size_t size = 0;
};

Report readReport(const std::string& text) {
    Report report{.whole = false, .tests = 0, .failures = 0, .size = text.size()};
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "report.xml", nullptr,
                      XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (root == nullptr) return report;
    for (const xmlNode* suite = root->children; suite != nullptr; suite = suite->next) {
        if (suite->type != XML_ELEMENT_NODE) continue;
        for (const xmlNode* test = suite->children; test != nullptr; test = test->next) {
            if (test->type != XML_ELEMENT_NODE) continue;
            ++report.tests;
            for (const xmlNode* part = test->children; part != nullptr; part = part->next) {
                report.failures += part->type == XML_ELEMENT_NODE &&
                                   std::string_view(reinterpret_cast<const char*>(part->name)) == "failure";
            }
        }
    }
    report.whole = true;
    return report;
}

// Read again and again while a passing run goes: each read finds a whole report, which says that the run
// failed in the test that is running until the run has ended, and which does not grow with the run.
TEST_F(LauncherTest, TheReportIsWholeAndTrueWhileTheRunGoes) {
    constexpr int kRounds = 8;
    constexpr int kTests = 3;
    Planted planted(ours_, withScratch({.args = {kPassing, "--gtest_repeat=" + std::to_string(kRounds),
                                                 "--gtest_output=xml:report"}}));
    std::vector<Report> reads;
    while (!planted.hasEnded()) {
        if (const std::optional<std::string> text = engine::files::read(ours_.file("report")))
            reads.push_back(readReport(*text));
    }
    const Report last = readReport(ours_.read("report"));
    EXPECT_TRUE(last.whole && last.tests == kRounds * kTests && last.failures == 0) << last.tests;
    ASSERT_FALSE(reads.empty());
    for (const Report& read : reads) {
        ASSERT_TRUE(read.whole);
        if (read.tests == kRounds * kTests) continue;  // the whole run's
        EXPECT_EQ(read.failures, 1);
        EXPECT_LE(read.size, 1024U);
    }
}

// Cut off at moments drawn at random, by an interrupt, a termination or a kill, a run leaves no report that
// reads as passed unless it ended by itself, no test running, and nothing in TMPDIR or beside the report.
TEST_F(LauncherTest, ARunCutOffAtAnyMomentLeavesAReportThatReadsAsFailed) {
    constexpr int kWholeRun = 6;  // three tests, twice
    std::mt19937 draw(20270104);
    for (int cut = 0; cut < 30; ++cut) {
        const int signal = std::array{SIGINT, SIGTERM, SIGKILL}[draw() % 3];
        const auto after = std::chrono::microseconds(draw() % 60000);
        SCOPED_TRACE(std::string(strsignal(signal)) + " after " + std::to_string(after.count()) + " us");
        std::filesystem::remove(ours_.file("report"));
        Planted planted(ours_,
                        withScratch({.args = {kPassing, "--gtest_repeat=2", "--gtest_output=xml:report"}}));
        std::this_thread::sleep_for(after);
        kill(planted.pid(), signal);
        const int status = planted.end();
        const std::optional<std::string> text = engine::files::read(ours_.file("report"));
        const Report report = readReport(text.value_or(""));
        if (exitedWith(status, 0)) {
            EXPECT_TRUE(report.whole && report.failures == 0);
        }
        // Cut off as it ended, its report may hold the whole run.
        if (text) {
            EXPECT_TRUE(report.whole);
            if (report.failures == 0) {
                EXPECT_EQ(report.tests, kWholeRun) << *text;
            }
        }
        std::set<std::string> names = ours_.names();
        std::erase_if(names, [](const std::string& name) {
            return name.starts_with("output-") || name.starts_with("errors-");
        });
        EXPECT_THAT(names, testing::AnyOf(IsEmpty(), ElementsAre("report")));
    }
}

// --- A run cut off from outside ---

// The process that runs that test for the launcher, once it has started.
pid_t childRunning(pid_t launcher, const std::string& test) {
    for (int wait = 0; wait < 500; ++wait) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream file(entry.path() / "cmdline");
            const std::string line{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            std::ifstream stat(entry.path() / "stat");
            std::string pid, name, state;
            pid_t parent = 0;
            stat >> pid >> name >> state >> parent;
            if (parent == launcher && line.find("--gtest_filter=" + test) != std::string::npos) {
                return std::stoi(pid);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

bool endsSoon(pid_t process) {
    for (int wait = 0; wait < 500; ++wait) {
        std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
        std::string pid, name, state;
        if (!(stat >> pid >> name >> state) || state == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct CutOff {
    int signal;
    std::vector<std::pair<std::string, std::string>> reported;  // of the tests
};

void PrintTo(const CutOff& cut, std::ostream* out) {
    *out << strsignal(cut.signal);
}

class ACutOffRun : public LauncherTest, public testing::WithParamInterface<CutOff> {};

TEST_P(ACutOffRun, SaysInItsReportThatTheRunningTestFailedAndLeavesNoTestRunning) {
    Planted launcher(ours_, withScratch({.args = {"--gtest_filter=Planted.Passes:Planted.HangsWhenAsked",
                                                  "--gtest_output=json:report"},
                                         .variables = {"PLANTED_HANG=1"}}));
    const pid_t hanging = childRunning(launcher.pid(), "Planted.HangsWhenAsked");
    ASSERT_NE(hanging, 0) << launcher.output();
    kill(launcher.pid(), GetParam().signal);
    const int status = launcher.end();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
    EXPECT_TRUE(endsSoon(hanging));
    EXPECT_EQ(resultsIn(ours_.read("report")), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, ACutOffRun,
    testing::Values(
        CutOff{SIGTERM,
               {{"Planted.Passes", "passed"},
                {"Planted.HangsWhenAsked",
                 "failed: The run was cut off by signal 15 (Terminated) while this test was running."}}},
        // Killed, the launcher can say no more than the report said while the test ran.
        CutOff{SIGKILL, {{"Planted.HangsWhenAsked", "failed: The run ended while this test was running."}}}),
    [](const testing::TestParamInfo<CutOff>& cut) {
        return cut.param.signal == SIGTERM ? "Terminated" : "Killed";
    });

}  // namespace
}  // namespace dorvane::test
