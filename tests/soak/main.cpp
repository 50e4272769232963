// soak [hours] [seed]: a random player plays the whole game headless. The same two numbers give the same run.
// Hours are those of the game's own play clock, so the time in dialogs and on the home screen comes on top.
//
// The run fails on an error in the log, a blank or broken draw list, a state with no way back to play, a sea
// whose cycle has stalled, and growth in live objects or heap. From ten hours on it also fails unless it has
// reached every dialog, formation and sea. The game draws its formations at random, so a run that has missed
// something plays on for up to as many rounds again before it is judged.
//
// It also keeps the player's coins in an account of its own, and fails when a save holds another sum.
//
// It says its seed first, a line for each round, and its findings at the end. The game's own notes on
// standard output, a few for every save, go to a file that the first line names; a run that fails keeps it
// and names it again, and one that passes deletes it.
//
// Three things are arranged. The save is a new player's except that this is the fifth launch, since the rate
// prompt comes only then and a process launches the game once. The promotion banner finds its feed and
// pictures already on disk, since a download would not take the same number of steps twice. And fish give
// twenty times their experience, or ten hours would not come near the last cannons. All else is reached by
// play, on surfaces of other shapes than the picture's.
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "tests/soak/Failure.h"
#include "tests/soak/RandomPlayer.h"
#include "tests/soak/WayBack.h"

namespace dorvane::soak {
namespace {

constexpr double kSecondsPerHour = 3600;
constexpr double kFullRunHours = 10;
constexpr double kMaxHours = 1000;
constexpr int kRounds = 10;
// The player goes in and out of the home screen for this share of a round, and then stays on one play screen.
constexpr double kRestlessShare = 0.25;
constexpr int kMaxMovesBetweenProofs = 400;
constexpr int kEarlierLaunches = 4;
constexpr float kExperienceRatio = 20;
// A tablet's screen, and a tall phone's on its side: bars above and below, then beside.
constexpr Size kSurfaces[] = {{1024, 768}, {2400, 1080}};
// The heap's share is for containers that keep their largest size, and for the allocator's own caches.
constexpr Weight kFreshHomeAllowance{.objects = 0, .heapBytes = 128 * kKiB};

void cachePromotions(const WatchedGame& game) {
    const std::string picture = files::read(files::assetPath("effext_net.png")).value();
    std::string apps;
    for (const char* id : {"first", "second"}) {
        game.directory().write(format("%s.png", id), picture);
        apps += format(R"(%s{"id": "%s", "name": "", "type": "1", "description": "", "icon": "/%s.png",
                             "icon346x200": "/%s.png", "url": "market://details?id=%s"})",
                       apps.empty() ? "" : ",", id, id, id, id);
    }
    const std::string feed = game.directory().write("json.text", R"({"apps": [)" + apps + "]}");
    const utimbuf justNow{game.now(), game.now()};
    utime(feed.c_str(), &justNow);
}

// Points standard output at a new temporary file, line by line so that a crash loses nothing, and keeps the
// output that it had for the soak's own lines.
class GameNotes {
public:
    // Before anything has been written to standard output. Leaves errno as the failure left it.
    GameNotes()
        : path_(std::filesystem::temp_directory_path() / ("dorvane-soak-XXXXXX" + std::string(kSuffix))) {
        const int file = mkstemps(path_.data(), static_cast<int>(kSuffix.size()));
        if (file < 0) {
            path_.clear();
            return;
        }
        soak_ = fdopen(dup(STDOUT_FILENO), "w");
        dup2(file, STDOUT_FILENO);
        close(file);
        std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
        std::setvbuf(soak_, nullptr, _IOLBF, BUFSIZ);
    }

    // Empty when no file could be made.
    const std::string& path() const { return path_; }
    std::FILE* soak() const { return soak_; }
    void discard() const { std::remove(path_.c_str()); }

private:
    static constexpr std::string_view kSuffix = ".log";

    std::string path_;
    std::FILE* soak_ = nullptr;
};

class Soak {
public:
    Soak(double hours, std::uint32_t seed, std::FILE* out) : hours_(hours), out_(out), player_(game_, seed) {
        game_.setClock(WatchedGame::kStartTime + seed);
        game_.prepareSave([](GameStates& player) { player.setLaunchCount(kEarlierLaunches); });
        cachePromotions(game_);
        game_.launch();
        WatchedGame::config().setGlobalExpRatio(kExperienceRatio);
    }

    void run() {
        int round = 0;
        while (round < kRounds) playRound(round++);
        if (hours_ < kFullRunHours) return;

        while (!game_.coverage().missing().empty()) {
            if (round == 2 * kRounds) throw Failure("never reached: " + game_.coverage().missing());
            std::fprintf(out_, "not yet reached: %s\n", game_.coverage().missing().c_str());
            playRound(round++);
        }
    }

    void report() const {
        const GameStates& states = WatchedGame::states();
        std::fprintf(out_, "%.2f hours of play in %" PRId64 " steps; %d ways back to play found\n",
                     states.getTotalGameTime() / kSecondsPerHour, game_.stepsRun(), proofs_);
        std::fprintf(out_, "level %d, %d fish caught, %d coins won, %d left, %.0f missions handed in\n",
                     states.getLevel(), states.getTotalFishNum(), states.getTotalScore(), states.getMoney(),
                     states.getAchCurNum(ACHIEVEMENT_MISSIONS));
        std::fprintf(out_, "the account: %lld coins won in all, %lld the player's\n",
                     static_cast<long long>(game_.account().won()),
                     static_cast<long long>(game_.account().expected()));
        game_.coverage().print(out_);
        freshHome_.print(out_);
        game_.emptySea().print(out_);
    }

    void end() {
        game_.shutDown();
        game_.checkLog();
    }

private:
    void playRound(int round) {
        const double roundSeconds = hours_ * kSecondsPerHour / kRounds;
        game_.setSurface(kSurfaces[round % std::size(kSurfaces)]);
        player_.setSpendsFreely(round % 3 != 0);
        player_.setStaysInPlay(false);
        playUntil((round + kRestlessShare) * roundSeconds);
        player_.setStaysInPlay(true);
        playUntil((round + 1) * roundSeconds);
        returnToFreshHome(game_);
        freshHome_.weigh();
        const GameStates& states = WatchedGame::states();
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started_;
        std::fprintf(out_, "round %d: %.2f hours of play, level %d, %d coins, %.0f s so far\n", round + 1,
                     states.getTotalGameTime() / kSecondsPerHour, states.getLevel(), states.getMoney(),
                     taken.count());
    }

    void playUntil(double playSeconds) {
        while (WatchedGame::states().getTotalGameTime() < playSeconds) {
            for (int moves = player_.below(kMaxMovesBetweenProofs); moves > 0; --moves) player_.play();
            player_.liftFingers();
            returnToPlay(game_, ++proofs_ % 2 == 0 ? Using::Buttons : Using::BackKey);
        }
    }

    double hours_;
    std::FILE* out_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    WatchedGame game_;
    RandomPlayer player_;
    GrowthWatch freshHome_{"on a fresh home screen", kFreshHomeAllowance};
    int proofs_ = 0;
};

bool passes(double hours, std::uint32_t seed) {
    const GameNotes notes;
    if (notes.path().empty()) {
        std::perror("soak: no file for the game's notes");
        return false;
    }
    std::FILE* const out = notes.soak();
    // Line by line: the seed has to survive a crash.
    std::fprintf(out, "soak %g %" PRIu32 "; the game's notes go to %s, kept if the run fails\n", hours, seed,
                 notes.path().c_str());

    Soak soak(hours, seed, out);
    std::string failure;
    const auto attempt = [&](void (Soak::*stage)()) {
        try {
            (soak.*stage)();
        } catch (const Failure& error) {
            if (failure.empty()) failure = error.what();
        }
    };
    attempt(&Soak::run);
    soak.report();
    attempt(&Soak::end);
    if (!failure.empty()) {
        std::fprintf(out, "FAILED: %s\nthe game's notes are in %s\n", failure.c_str(), notes.path().c_str());
        return false;
    }
    notes.discard();
    std::fputs("passed\n", out);
    return true;
}

// Negative for a text that is no number.
double numberIn(const char* text) {
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    return end != text && *end == '\0' ? number : -1;
}

}  // namespace
}  // namespace dorvane::soak

int main(int argc, char** argv) {
    using namespace dorvane::soak;
    const double hours = argc > 1 ? numberIn(argv[1]) : kFullRunHours;
    const double seed = argc > 2 ? numberIn(argv[2]) : 1;
    const bool usable = argc <= 3 && hours > 0 && hours <= kMaxHours && seed >= 0 && seed <= UINT32_MAX;
    if (!usable) {
        std::fputs("usage: soak [hours] [seed]\n", stderr);
        return 2;
    }
    return passes(hours, static_cast<std::uint32_t>(seed)) ? EXIT_SUCCESS : EXIT_FAILURE;
}
