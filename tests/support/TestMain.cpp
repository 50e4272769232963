// The main of every test program. A game lives as long as its process, as it does on a phone: its singletons,
// the engine's caches and the audio device are made once and never reset. So each test runs in a child
// process of its own (tests/support/launcher), and a program passes run whole, repeated, shuffled or in
// shards just as CTest finds it one test at a time.
//
// A run that selects a single test runs it here, in this process, so that a debugger stops in it; CTest runs
// each test that way. So do GoogleTest's help and its listing of the tests.
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/launcher/Launcher.h"

namespace {

// GoogleTest shows its help for --help and for any flag of its own that it does not know, and leaves both in
// the arguments.
bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "-?" || arg == "/?") return true;
        const std::size_t dashes = arg.find_first_not_of("-/");
        if (dashes > 0 && dashes <= 2 && arg.substr(dashes).starts_with("gtest")) return true;
    }
    return false;
}

}  // namespace

#if defined(__SANITIZE_THREAD__)
// OpenAL hands each change to a playing source over to its mixer through atomics of its own. ThreadSanitizer
// did not build the library and cannot see them, so the memory handed over looks raced. Built in, so that a
// program run by hand knows it as well as one that CTest runs.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
    return "called_from_lib:libopenal.so.1\n";
}
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    testing::InitGoogleMock(&argc, argv);

    if (const char* launcher = std::getenv(dorvane::test::kLauncher); launcher != nullptr) {
        dorvane::test::beOneTestOfARun(launcher);
        return RUN_ALL_TESTS();
    }
    if (std::getenv(dorvane::test::kAlone) != nullptr || GTEST_FLAG_GET(list_tests) ||
        !GTEST_FLAG_GET(internal_run_death_test).empty() || asksForHelp(argc, argv)) {
        return RUN_ALL_TESTS();
    }
    return dorvane::test::launch(args);
}
