// The launcher, run on the planted tests (PlantedTests.cpp). Where GoogleTest can run them in one process,
// its own main is the measure: the launcher's output and report must be its, but for the times. Where it
// cannot (a test that exits, crashes, or is cut off takes GoogleTest's whole program with it), the launcher
// is held against what happened.
#include <cjson/cJSON.h>
#include <fcntl.h>
#include <gmock/gmock.h>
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Files.h"
#include "tests/support/TempDirectory.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX leaves it undeclared

namespace dorvane::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// The planted tests that GoogleTest's own main can run to their end in one process.
const std::string kWhatGoogleTestSurvives =
    "--gtest_filter=-Planted.ExitsBeforeItsEnd:Planted.Crashes:Planted.PassesAndThenItsProcessFails";

// The planted program, started in a folder of its own, with none of the variables of GoogleTest or of the
// launcher that this test's own run has.
class Planted {
public:
    Planted(const TempDirectory& folder, std::vector<std::string> args,
            const std::vector<std::string>& variables) {
        args.insert(args.begin(), PLANTED_TESTS);
        std::vector<std::string> environment = variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view entry(*variable);
            if (!entry.starts_with("GTEST_") && !entry.starts_with("DORVANE_TEST_"))
                environment.emplace_back(entry);
        }
        output_ = folder.file("output-" + std::to_string(++runs_));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const std::vector<char*> argv = pointersTo(args);
        const std::vector<char*> envp = pointersTo(environment);
        EXPECT_EQ(posix_spawn(&pid_, PLANTED_TESTS, &actions, nullptr, argv.data(), envp.data()), 0);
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
    int end() {
        int status = -1;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = 0;
        return status;
    }
    std::string output() const { return engine::files::read(output_).value_or(""); }

private:
    static std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
        std::vector<char*> pointers;
        pointers.reserve(strings.size() + 1);
        for (const std::string& string : strings) pointers.push_back(const_cast<char*>(string.c_str()));
        pointers.push_back(nullptr);
        return pointers;
    }

    static inline int runs_ = 0;
    pid_t pid_ = 0;
    std::string output_;
};

struct Ran {
    std::string output;
    int status;
};

Ran run(const TempDirectory& folder, const std::vector<std::string>& args,
        const std::vector<std::string>& variables = {}) {
    Planted planted(folder, args, variables);
    const int status = planted.end();
    return {planted.output(), status};
}

// GoogleTest's own main: the program runs all its tests itself, as a child of the launcher does.
Ran runByGoogleTest(const TempDirectory& folder, const std::vector<std::string>& args,
                    std::vector<std::string> variables = {}) {
    variables.emplace_back("DORVANE_TEST_ALONE=1");
    return run(folder, args, variables);
}

// Times differ from run to run, and nothing else may: "(12 ms)", "(12 ms total)", time="0.012" and
// timestamp="2027-01-04T03:08:57.123" lose their numbers.
std::string timeless(std::string text) {
    for (const std::string attribute : {" time=\"", " timestamp=\""}) {
        for (std::size_t at = text.find(attribute); at != std::string::npos;
             at = text.find(attribute, at + 1)) {
            const std::size_t value = at + attribute.size();
            text.replace(value, text.find('"', value) - value, "#");
        }
    }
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

class AsGoogleTestSaysIt : public testing::TestWithParam<Flags> {
protected:
    TempDirectory ours_, theirs_;
};

TEST_P(AsGoogleTestSaysIt, OnStandardOutputAndInBothReports) {
    const Flags& flags = GetParam();
    std::vector<std::string> args = flags.args;
    args.push_back(kWhatGoogleTestSurvives);
    for (const char* form : {"xml", "json"}) {
        SCOPED_TRACE(form);
        std::vector<std::string> reported = args;
        reported.push_back(std::string("--gtest_output=") + form + ":report");
        const Ran ours = run(ours_, reported, flags.variables);
        const Ran theirs = runByGoogleTest(theirs_, reported, flags.variables);
        EXPECT_EQ(timeless(ours.output), timeless(theirs.output));
        EXPECT_EQ(ours.status, theirs.status);
        if (!flags.reportsOneRound) continue;
        if (std::string(form) == "xml") {
            EXPECT_EQ(timeless(ours_.read("report")), timeless(theirs_.read("report")));
        } else {
            EXPECT_EQ(timelessJson(ours_.read("report")), timelessJson(theirs_.read("report")));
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
};

INSTANTIATE_TEST_SUITE_P(Launcher, AsGoogleTestSaysIt, testing::ValuesIn(kFlags),
                         [](const testing::TestParamInfo<Flags>& flags) { return flags.param.name; });

// --- Where a test takes its process with it ---

class LauncherTest : public testing::Test {
protected:
    TempDirectory folder_;
};

// The report asked for in the environment, as a CI's runner may ask for it.
TEST_F(LauncherTest, ATestPassesOnlyWhenItsProcessLivedToItsEndAndEndedWell) {
    const Ran ran = run(folder_, {}, {"GTEST_OUTPUT=json:report"});
    EXPECT_THAT(
        resultsIn(folder_.read("report")),
        ElementsAre(
            Pair("Planted.Passes", "passed"), Pair("Planted.Fails", HasSubstr("failed: Expected equality")),
            Pair("Planted.Skips", "skipped"), Pair("Planted.DISABLED_FailsIfRun", "not run"),
            Pair("Planted.ExitsBeforeItsEnd",
                 "failed: The test's process exited with status 0 before the test ended."),
            Pair("Planted.Crashes",
                 "failed: The test's process was ended by signal 6 (Aborted) before the test ended."),
            Pair("Planted.PassesAndThenItsProcessFails",
                 "failed: The test's process exited with status 3 after the test ended."),
            Pair("Planted.HangsWhenAsked", "passed"), Pair("PlantedToo.Passes", "passed"),
            Pair("DISABLED_PlantedAside.Passes", "not run"), Pair("Small/PlantedNumbers.AreOdd/0", "passed"),
            Pair("Small/PlantedNumbers.AreOdd/1", HasSubstr("failed: Expected equality")),
            Pair("Small/PlantedNumbers.AreOdd/2", "passed")));
    EXPECT_THAT(ran.output, AllOf(HasSubstr("[  FAILED  ] Planted.ExitsBeforeItsEnd ("),
                                  HasSubstr("[  FAILED  ] Planted.Crashes ("),
                                  HasSubstr("[  FAILED  ] Planted.PassesAndThenItsProcessFails ("),
                                  HasSubstr("\n[  PASSED  ] 5 tests.\n[  SKIPPED ] 1 test, listed below:\n"),
                                  HasSubstr("\n 5 FAILED TESTS\n  YOU HAVE 2 DISABLED TESTS\n")));
    EXPECT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 1) << ran.status;
}

TEST_F(LauncherTest, ARepeatedRunReportsEveryRoundOfEveryTest) {
    run(folder_, {"--gtest_repeat=2", "--gtest_filter=Planted.Passes:Planted.Crashes:Planted.DISABLED_*",
                  "--gtest_output=json:report"});
    EXPECT_THAT(resultsIn(folder_.read("report")),
                ElementsAre(Pair("Planted.Passes", "passed"), Pair("Planted.DISABLED_FailsIfRun", "not run"),
                            Pair("Planted.Crashes", HasSubstr("failed")), Pair("Planted.Passes", "passed"),
                            Pair("Planted.Crashes", HasSubstr("failed"))));
}

TEST_F(LauncherTest, ShardsRunEachTestOnceAndTouchTheFileThatSaysTheyAreKnown) {
    std::map<std::string, int> runs;
    for (const char* shard : {"0", "1", "2"}) {
        const Ran ran = run(folder_, {},
                            {"GTEST_TOTAL_SHARDS=3", std::string("GTEST_SHARD_INDEX=") + shard,
                             "GTEST_SHARD_STATUS_FILE=" + folder_.file(shard)});
        std::istringstream lines(ran.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("[ RUN      ] ")) ++runs[line.substr(13)];
        }
        EXPECT_TRUE(std::filesystem::exists(folder_.file(shard))) << "shard " << shard;
    }
    EXPECT_EQ(runs.size(), 11U);
    for (const auto& [test, count] : runs) EXPECT_EQ(count, 1) << test;
}

TEST_F(LauncherTest, ASingleTestRunsInTheProgramsOwnProcess) {
    const Ran ran = run(folder_, {"--gtest_filter=Planted.Crashes"});
    EXPECT_TRUE(WIFSIGNALED(ran.status) && WTERMSIG(ran.status) == SIGABRT) << ran.status;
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
    const char* said;  // in the report, of the test that was running
};

void PrintTo(const CutOff& cut, std::ostream* out) {
    *out << strsignal(cut.signal);
}

class ACutOffRun : public LauncherTest, public testing::WithParamInterface<CutOff> {};

TEST_P(ACutOffRun, SaysInItsReportThatTheRunningTestFailedAndLeavesNoTestRunning) {
    Planted launcher(folder_,
                     {"--gtest_filter=Planted.Passes:Planted.HangsWhenAsked", "--gtest_output=json:report"},
                     {"PLANTED_HANG=1"});
    const pid_t hanging = childRunning(launcher.pid(), "Planted.HangsWhenAsked");
    ASSERT_NE(hanging, 0) << launcher.output();
    kill(launcher.pid(), GetParam().signal);
    const int status = launcher.end();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
    EXPECT_TRUE(endsSoon(hanging));
    EXPECT_THAT(resultsIn(folder_.read("report")),
                ElementsAre(Pair("Planted.Passes", "passed"),
                            Pair("Planted.HangsWhenAsked", std::string("failed: ") + GetParam().said)));
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, ACutOffRun,
    testing::Values(CutOff{SIGTERM,
                           "The run was cut off by signal 15 (Terminated) while this test was running."},
                    CutOff{SIGKILL, "The run ended while this test was running."}),
    [](const testing::TestParamInfo<CutOff>& cut) {
        return cut.param.signal == SIGTERM ? "Terminated" : "Killed";
    });

}  // namespace
}  // namespace dorvane::test
