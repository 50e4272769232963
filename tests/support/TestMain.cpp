// The main of every test program. A game lives as long as its process, as it does on a phone: its singletons,
// the engine's caches and the audio device are made once and never reset. So each test runs in a child
// process of its own, and a program passes run whole, repeated or shuffled just as CTest finds it one test at
// a time.
//
// A run that selects a single test runs it here, in this process, so that a debugger stops in it; CTest runs
// each test that way. A child's output is shown when its test fails, and otherwise kept back.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX leaves it undeclared

namespace {

// Set in the children's environment: a child runs what it is given itself.
constexpr const char* kAlone = "DORVANE_TEST_ALONE";

struct Outcome {
    bool passed = false;
    std::string why;  // why it did not pass: a crash, say, or an exit status
    std::string output;
};

Outcome endOf(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    Outcome outcome;
    if (WIFSIGNALED(status)) {
        outcome.why =
            "ended by signal " + std::to_string(WTERMSIG(status)) + ": " + strsignal(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        outcome.why = "exited with status " + std::to_string(WEXITSTATUS(status));
    }
    outcome.passed = outcome.why.empty();
    return outcome;
}

// A child of this program with these arguments, whose standard output and error are read to the end.
Outcome runChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    std::array<int, 2> pipeEnds{};
    if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0)
        return {.why = std::string("no pipe: ") + std::strerror(errno), .output = {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    pid_t child = 0;
    const int refused = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);

    std::string output;
    std::array<char, 4096> chunk{};
    for (ssize_t got = 0; refused == 0 && (got = read(pipeEnds[0], chunk.data(), chunk.size())) != 0;) {
        if (got > 0)
            output.append(chunk.data(), static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    if (refused != 0) return {.why = std::string("could not start: ") + std::strerror(refused), .output = {}};

    Outcome outcome = endOf(child);
    outcome.output = std::move(output);
    return outcome;
}

// The full names of the tests that the run's flags select, in the order of the program, as GoogleTest lists
// them: a suite's name with a dot, then its tests indented, each perhaps with a comment on its parameter.
std::vector<std::string> selectedTests(std::vector<std::string> args) {
    args.emplace_back("--gtest_list_tests");
    const Outcome listing = runChild(args);
    if (!listing.passed) {
        std::fputs(listing.output.c_str(), stdout);
        std::printf("The tests could not be listed: %s\n", listing.why.c_str());
        std::exit(EXIT_FAILURE);
    }
    std::vector<std::string> names;
    std::string suite;
    std::size_t start = 0;
    for (std::size_t end = 0; (end = listing.output.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string_view line(listing.output.data() + start, end - start);
        const std::string_view word =
            line.substr(0, line.find_first_of(" #", line.starts_with("  ") ? 2 : 0));
        if (line.starts_with("  "))
            names.push_back(suite + std::string(word.substr(2)));
        else if (word.ends_with('.'))
            suite = word;
    }
    return names;
}

// What a test printed itself: its child's output between the test's start and its end, or to the end of the
// output when the child did not live to report it.
std::string_view ownOutput(std::string_view output, const std::string& test) {
    const std::string start = "[ RUN      ] " + test + "\n";
    if (const std::size_t at = output.find(start); at != std::string_view::npos)
        output.remove_prefix(at + start.size());
    if (const std::size_t at = output.rfind("[  FAILED  ] " + test + " ("); at != std::string_view::npos) {
        output = output.substr(0, at);
    }
    return output;
}

std::chrono::milliseconds::rep millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

const char* plural(std::size_t count) {
    return count == 1 ? "test" : "tests";
}

// One test in a child of its own; what it printed is shown only when it fails.
bool passes(std::vector<std::string> args, const std::string& test) {
    std::printf("[ RUN      ] %s\n", test.c_str());
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    args.insert(args.end(), {"--gtest_filter=" + test, "--gtest_repeat=1", "--gtest_shuffle=0"});
    const Outcome outcome = runChild(args);
    const auto milliseconds = static_cast<long long>(millisecondsSince(start));
    if (outcome.passed) {
        std::printf("[       OK ] %s (%lld ms)\n", test.c_str(), milliseconds);
        return true;
    }
    const std::string_view output = ownOutput(outcome.output, test);
    std::fwrite(output.data(), 1, output.size(), stdout);
    // A test that failed says so itself; a reason is news only when the child ended some other way.
    const bool saidSo = outcome.output.find("[  FAILED  ] " + test + " (") != std::string::npos;
    std::printf("[  FAILED  ] %s (%lld ms)%s%s\n", test.c_str(), milliseconds, saidSo ? "" : ": ",
                saidSo ? "" : outcome.why.c_str());
    return false;
}

void summarise(std::size_t ran, const std::vector<std::string>& failed,
               std::chrono::steady_clock::time_point start) {
    std::printf("[==========] %zu %s ran. (%lld ms total)\n", ran, plural(ran),
                static_cast<long long>(millisecondsSince(start)));
    std::printf("[  PASSED  ] %zu %s.\n", ran - failed.size(), plural(ran - failed.size()));
    if (failed.empty()) return;
    std::printf("[  FAILED  ] %zu %s, listed below:\n", failed.size(), plural(failed.size()));
    for (const std::string& test : failed) std::printf("[  FAILED  ] %s\n", test.c_str());
}

// Runs each test in a child, repeats and shuffles as GoogleTest would, and answers the exit status.
int runEachAlone(const std::vector<std::string>& args, const std::vector<std::string>& tests) {
    const int repeat = GTEST_FLAG_GET(repeat);
    auto seed = static_cast<unsigned>(GTEST_FLAG_GET(random_seed));
    if (seed == 0) seed = static_cast<unsigned>(std::time(nullptr) % 99999) + 1;

    std::vector<std::string> failed;
    std::size_t ran = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; repeat < 0 || round < repeat; ++round, ++seed) {
        if (repeat != 1) std::printf("\nRepeating all tests (iteration %d) . . .\n\n", round + 1);
        std::vector<std::string> order = tests;
        if (GTEST_FLAG_GET(shuffle)) {
            std::printf("Note: Randomizing tests' orders with a seed of %u .\n", seed);
            std::shuffle(order.begin(), order.end(), std::mt19937(seed));
        }
        std::printf("[==========] Running %zu %s, each in a process of its own.\n", order.size(),
                    plural(order.size()));
        for (const std::string& test : order) {
            ++ran;
            if (!passes(args, test)) failed.push_back(test);
        }
    }
    summarise(ran, failed, start);
    return failed.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    // The child's arguments are this run's, less what concerns the run as a whole.
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        if (!std::string_view(argv[i]).starts_with("--gtest_output")) args.emplace_back(argv[i]);
    }
    testing::InitGoogleMock(&argc, argv);

    if (std::getenv(kAlone) != nullptr || GTEST_FLAG_GET(list_tests) ||
        !GTEST_FLAG_GET(internal_run_death_test).empty()) {
        return RUN_ALL_TESTS();
    }
    setenv(kAlone, "1", 1);
    const std::vector<std::string> tests = selectedTests(args);
    if (tests.size() == 1 && GTEST_FLAG_GET(repeat) == 1) return RUN_ALL_TESTS();
    return runEachAlone(args, tests);
}
