// The whole game against its budgets. Start-up and memory are those of the real program on a virtual screen;
// the rest is measured on software GL at the same size, each time until the frame is finished.
//
// The heavy scene is more than a player can bring about: the 120-fish formation under the best cannon's rapid
// fire, while a missile's blast and a level-up's rain of nets go on too, with effects on.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "Classes/core/Assets.h"
#include "Classes/playscene/DVNPlayScene.h"
#include "bench/BareLoop.h"
#include "engine/base/Files.h"
#include "engine/scene/Director.h"
#include "tests/desktop/VirtualDesktop.h"
#include "tests/engine/OffscreenGl.h"
#include "tests/support/JourneyDriver.h"

namespace dorvane::bench {
namespace {

constexpr int kRounds = 7;
constexpr int kBigFormation = 11;
constexpr int kRichPlayer = 900'000;

// In steps from the formation's launch, so that all come together once it has filled the screen.
constexpr int kLevelUpAt = 205;
constexpr int kMissileAt = 225;
constexpr int kFireFrom = 350;
constexpr int kMeasureFrom = 400;
constexpr int kMeasureUntil = 550;
constexpr Point kMissileTarget{400, 300};

struct Samples : std::vector<double> {
    double mean() const { return std::accumulate(begin(), end(), 0.0) / static_cast<double>(size()); }
    double percentile(int rank) const {
        std::vector<double> sorted = *this;
        std::ranges::sort(sorted);
        return sorted[(size() - 1) * rank / 100];
    }
    double median() const { return percentile(50); }
    double worst() const { return percentile(100); }
};

template <class Work>
double milliseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

class Report {
public:
    // In one piece and last, since the save store prints too.
    ~Report() { std::printf("\n%-58s %9s %9s\n%s", "what", "measured", "at most", rows_.c_str()); }

    void add(const char* what, double value, double budget, const std::string& remark = "") {
        missed_ = missed_ || value > budget;
        rows_ += format("%-58s %9.3g %9g  %s%s\n", what, value, budget, value > budget ? "MISSED " : "",
                        remark.c_str());
    }
    // The first time has pictures to upload that later times find ready.
    void addMedian(const char* what, const Samples& samples, double budget) {
        add(what, samples.median(), budget,
            format("median of %zu; first %.3g; worst %.3g", samples.size(), samples.front(),
                   samples.worst()));
    }
    bool missed() const { return missed_; }

private:
    std::string rows_;
    bool missed_ = false;
};

double peakMegabytes(const Process& process) {
    const std::string status = files::read(format("/proc/%d/status", process.id())).value();
    return std::stod(status.substr(status.find(':', status.find("VmHWM")) + 1)) * 1024 / 1e6;
}

// It has the largest pictures of the dialogs of play. Twice, so that memory which is not given back shows.
void visitAchievementList(VirtualDesktop& screen) {
    for (int visit = 0; visit < 2; ++visit) {
        for (const char* button : {"playscene_levelbar", "playscene_btn_ach"}) {
            screen.click(assets::position(button));
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        screen.pressEscape();
        require(screen.waitUntilCounterRests(), "the achievement list does not close");
    }
}

void measureProgram(Report& report) {
    VirtualDesktop screen;
    Samples starts;
    for (int round = 0; round < kRounds; ++round) {
        const auto isBlank = [&] { return screen.colorAt({400, 240}) == kBlack; };
        require(VirtualDesktop::waitUntil(isBlank), "the last window stays");
        std::unique_ptr<Process> game;
        starts.push_back(milliseconds([&] {
            game = screen.startGame();
            require(VirtualDesktop::waitUntil(std::not_fn(isBlank)), "no splash");
        }));
    }
    report.addMedian("process start to the splash on screen (ms)", starts, 400);

    std::filesystem::remove_all(screen.dataDirectory());
    screen.writeSave({{"game_states_gamemode", kBigFormation}, {"game_states_achnum0", 1000}});
    const auto game = screen.startGame();
    require(screen.enterPlay(), "no play screen");
    for (int round = 0; round < kRounds; ++round) require(screen.fire(), "no shot");
    visitAchievementList(screen);
    require(VirtualDesktop::waitUntil([&] { return screen.saved("game_states_achnum5") > 0; }), "no save");
    report.add("peak resident memory in play on software GL (MB)", peakMegabytes(*game), 280);
}

class HeavyGame : public test::JourneyDriver {
public:
    HeavyGame() {
        // A player whom no dialog interrupts.
        prepareSave([this](GameStates& player) {
            player.setMoney(kRichPlayer);
            player.setLevel(200);
            player.setMaxGunLevel(kGunLevels);
            player.setCurGunLevel(kGunLevels);
            player.setLastBonusTime(now());
            for (int code = 0; code < kAchievementCount; ++code) player.setAchCurNum(code, 2e6F);
        });
        launchToHome();
        Director::get().setSurfaceSize({VirtualDesktop::kWidth, VirtualDesktop::kHeight});
    }

    void pressPlay() {
        states().setGameMode(kBigFormation);
        tapButton("btn_play");
        step();
    }

    // Hands each step of the heavy stretch to `measure`, which must take it.
    void playHeavyScene(const std::function<void(const std::function<void()>& takeStep)>& measure) {
        auto& play = dynamic_cast<DVNPlayScene&>(*scene());
        Ref<DVNMissile> missile;
        for (int at = 0; at < kMeasureUntil; ++at) {
            if (at == kLevelUpAt) play.fishesGroup().PlayLevelUpAnimat();
            if (at == kMissileAt) missile = launchMissile(play);
            if (at >= kFireFrom) tap({static_cast<float>(100 + at * 37 % 600), 300});
            const auto takeStep = [&] {
                if (missile) missile->update(kStepSeconds);
                step();
            };
            if (at < kMeasureFrom) {
                takeStep();
                continue;
            }
            require(!play.isPaused() && missile->state() == BULLET_STATE_OPEN &&
                        play.fishesGroup().levelUpBanner().state() == LevelUpBanner::State::Raining,
                    "the heavy scene is not what it should be");
            measure(takeStep);
        }
    }

    void leaveFromPauseDialog() {
        stepSeconds(0.5);
        tapButton("btn_menu");
        stepSeconds(0.5);
    }

private:
    // Beside the cannon, which could not fire nets while it held a missile.
    static Ref<DVNMissile> launchMissile(DVNPlayScene& play) {
        auto missile = make<DVNMissile>(assets::position("playscene_controlbox_gun"), play);
        missile->ShootBullet(kMissileTarget);
        play.fishesGroup().setMissile(missile);
        return missile;
    }
};

void measureSteps(HeavyGame& game, Report& report) {
    Samples steps;
    Samples drawCalls;
    Samples quads;
    for (int round = 0; round < kRounds; ++round) {
        game.pressPlay();
        game.playHeavyScene([&](const auto& takeStep) {
            const DrawList* list = nullptr;
            steps.push_back(milliseconds([&] {
                takeStep();
                list = &Director::get().buildDrawList();
            }));
            drawCalls.push_back(static_cast<double>(list->batches().size()));
            quads.push_back(static_cast<double>(list->quads().size()));
        });
        HeavyGame::back();
        game.leaveFromPauseDialog();
    }
    report.add("heavy scene: one step and its list of quads, mean (ms)", steps.mean(), 0.5,
               format("%.0f quads", quads.mean()));
    report.add("heavy scene: the same, 99th percentile (ms)", steps.percentile(99), 1.5);
    report.add("heavy scene: draw calls, most", drawCalls.worst(), 40, format("mean %.1f", drawCalls.mean()));
}

// Until the pixels are there.
template <class Work>
double drawn(Work work) {
    return milliseconds([&] {
        work();
        Director::get().render();
        glFinish();
    });
}

// A new player's first Play opens the prize wheel, whose pause makes the first save of every value. A process
// can launch the game only once, so this one is played in a child process.
double firstPlayOfNewPlayer() {
    int channel[2];
    require(pipe(channel) == 0, "no pipe");
    const pid_t child = fork();
    require(child >= 0, "no child process");
    if (child == 0) {
        double milliseconds = -1;
        try {
            const OffscreenGl gl(VirtualDesktop::kWidth, VirtualDesktop::kHeight);
            test::JourneyDriver game;
            game.launchToHome();
            Director::get().setSurfaceSize({VirtualDesktop::kWidth, VirtualDesktop::kHeight});
            Director::get().setRenderer(makeGlRenderer());
            Director::get().render();
            milliseconds = drawn([&] {
                test::JourneyDriver::tapButton("btn_play");
                game.step();
            });
            require(test::JourneyDriver::config().getForeLayer() == FORE_LAYER_TURNTABLE, "no prize wheel");
            require(game.takeErrors().empty(), "the game logged an error");
        } catch (const std::exception& error) {
            std::fprintf(stderr, "game_bench: %s\n", error.what());
        }
        const bool sent = write(channel[1], &milliseconds, sizeof milliseconds) == sizeof milliseconds;
        _exit(sent ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    close(channel[1]);
    double milliseconds = -1;
    const bool received = read(channel[0], &milliseconds, sizeof milliseconds) == sizeof milliseconds;
    close(channel[0]);
    waitpid(child, nullptr, 0);
    require(received && milliseconds >= 0, "no first Play of a new player");
    return milliseconds;
}

void measureFrames(HeavyGame& game, Report& report) {
    Director& director = Director::get();
    director.setRenderer(makeGlRenderer());
    BareLoop bare;
    Samples playPresses;
    Samples frames;
    Samples bareFrames;
    Samples pauses;
    for (int round = 0; round < kRounds; ++round) {
        director.render();
        playPresses.push_back(drawn([&] { game.pressPlay(); }));
        game.playHeavyScene([&](const auto& takeStep) {
            frames.push_back(drawn(takeStep));
            bare.prepare(director.buildDrawList());
            bareFrames.push_back(milliseconds([&] {
                bare.draw();
                glFinish();
            }));
        });
        pauses.push_back(drawn([&] {
            HeavyGame::back();
            game.step();
        }));
        game.leaveFromPauseDialog();
    }
    // The bare loop draws the engine's own list of quads, so the ratio is what the engine adds to GL.
    report.add("heavy scene: whole frame against a bare loop (times)", frames.mean() / bareFrames.mean(), 1.2,
               format("%.2f ms against %.2f ms", frames.mean(), bareFrames.mean()));
    report.addMedian("Play pressed to the first frame of play, drawn (ms)", playPresses, 400);
    report.addMedian("opening the pause dialog, drawn, its save included (ms)", pauses, 16);
}

bool run() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    Report report;
    // Before this process has any thread or window.
    const double newPlayersPlay = firstPlayOfNewPlayer();
    measureProgram(report);

    const OffscreenGl gl(VirtualDesktop::kWidth, VirtualDesktop::kHeight);
    HeavyGame game;
    measureSteps(game, report);
    measureFrames(game, report);
    report.add("a new player's first Play, drawn, its first save included (ms)", newPlayersPlay, 400);
    require(game.takeErrors().empty(), "the game logged an error");
    return !report.missed();
}

}  // namespace
}  // namespace dorvane::bench

int main() {
    try {
        return dorvane::bench::run() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "game_bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
