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
// Three things are arranged. The save is a new player's except that this is the fifth launch, since the rate
// prompt comes only then and a process launches the game once. The promotion banner finds its feed and
// pictures already on disk, since a download would not take the same number of steps twice. And fish give
// twenty times their experience, or ten hours would not come near the last cannons. All else is reached by
// play, on surfaces of other shapes than the picture's.
#include <utime.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iterator>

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

class Soak {
public:
    Soak(double hours, std::uint32_t seed) : hours_(hours), player_(game_, seed) {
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
            playRound(round++);
        }
    }

    void report() const {
        const GameStates& states = WatchedGame::states();
        std::printf("%.2f hours of play in %" PRId64 " steps; %d ways back to play found\n",
                    states.getTotalGameTime() / kSecondsPerHour, game_.stepsRun(), proofs_);
        std::printf("level %d, %d fish caught, %d coins won, %d left, %.0f missions handed in\n",
                    states.getLevel(), states.getTotalFishNum(), states.getTotalScore(), states.getMoney(),
                    states.getAchCurNum(ACHIEVEMENT_MISSIONS));
        std::printf("the account: %lld coins won in all, %lld the player's\n",
                    static_cast<long long>(game_.account().won()),
                    static_cast<long long>(game_.account().expected()));
        game_.coverage().print();
        freshHome_.print();
        game_.emptySea().print();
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
    }

    void playUntil(double playSeconds) {
        while (WatchedGame::states().getTotalGameTime() < playSeconds) {
            for (int moves = player_.below(kMaxMovesBetweenProofs); moves > 0; --moves) player_.play();
            player_.liftFingers();
            returnToPlay(game_, ++proofs_ % 2 == 0 ? Using::Buttons : Using::BackKey);
        }
    }

    double hours_;
    WatchedGame game_;
    RandomPlayer player_;
    GrowthWatch freshHome_{"on a fresh home screen", kFreshHomeAllowance};
    int proofs_ = 0;
};

bool passes(double hours, std::uint32_t seed) {
    std::printf("soak %g %" PRIu32 "\n", hours, seed);
    std::fflush(stdout);  // the seed has to survive a crash

    Soak soak(hours, seed);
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
    std::puts(failure.empty() ? "passed" : ("FAILED: " + failure).c_str());
    return failure.empty();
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
