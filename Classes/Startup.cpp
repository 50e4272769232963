#include "Classes/Startup.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "Classes/core/GameApp.h"
#include "Classes/menu/DVNMainMenuScene.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace dorvane::startup {
namespace {

using Report = std::function<void(GameApp&)>;
using Clock = std::chrono::steady_clock;

// The game's turn. It goes to the threads in the order in which they asked, so that neither a purchase nor
// the exit waits behind a host that draws its frames back to back. The thread that holds it may take it
// again.
class Turnstile {
public:
    // Answers false when the deadline came first. No one who asks later gets in then.
    bool enter(std::optional<Clock::time_point> deadline = std::nullopt) {
        std::unique_lock lock(mutex_);
        if (depth_ > 0 && holder_ == std::this_thread::get_id()) {
            ++depth_;
            return true;
        }
        const auto served = [this, ticket = tickets_++] { return serving_ == ticket; };
        if (!deadline) {
            next_.wait(lock, served);
        } else if (!next_.wait_until(lock, *deadline, served)) {
            return false;
        }
        holder_ = std::this_thread::get_id();
        depth_ = 1;
        return true;
    }

    void leave() {
        const std::scoped_lock lock(mutex_);
        if (--depth_ > 0) return;
        holder_ = {};
        ++serving_;
        next_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable next_;
    std::uint64_t tickets_ = 0;
    std::uint64_t serving_ = 0;
    std::thread::id holder_;
    int depth_ = 0;
};

struct Game {
    Turnstile turn;
    std::unique_ptr<GameApp> app;
    bool inBackground = false;
    // Host reports from before the first surface.
    std::vector<Report> waiting;
};

// Never destroyed: a report may come in while the process exits.
Game& game() {
    static auto* const instance = new Game;
    return *instance;
}

void deliver(Report report) {
    const Turn turn;
    if (game().app) {
        report(*game().app);
    } else {
        game().waiting.push_back(std::move(report));
    }
}

// At exit, on whichever thread exits. The turn is kept, so no frame meets a game that is gone.
void saveAndClose() {
    keepTurnToTheEnd();
    game().app.reset();
}

void launch(HostActivity& host) {
    Director::get().setDesignSize(Config::kDesignSize);
    game().app = std::make_unique<GameApp>(host, [] { return DVNMainMenuScene::create(); });
    game().app->launch();
    for (const Report& report : std::exchange(game().waiting, {})) report(*game().app);
    // Only now, because what is registered later runs earlier, and the launch has just built the save store.
    std::atexit(saveAndClose);
}

// A report on a context that survived only brings a new size.
void recoverContext() {
    if (Director::get().recoverLostContext()) NotificationCenter::get().post("event_come_to_foreground");
}

}  // namespace

Turn::Turn() {
    game().turn.enter();
}

Turn::~Turn() {
    game().turn.leave();
}

void surfaceReady(HostActivity& host, int width, int height) {
    const Turn turn;
    if (Director::get().hasEnded()) return;
    Director::get().setSurfaceSize({static_cast<float>(width), static_cast<float>(height)});
    if (game().app) {
        recoverContext();
    } else {
        launch(host);
    }
}

bool runFrame(double now) {
    const Turn turn;
    if (game().app) Director::get().runFrame(now);
    return !Director::get().hasEnded();
}

void enterBackground() {
    const Turn turn;
    if (!game().app || game().inBackground) return;
    game().app->enterBackground();
    game().inBackground = true;
}

void enterForeground() {
    const Turn turn;
    if (!game().app || !game().inBackground || Director::get().hasEnded()) return;
    game().inBackground = false;
    game().app->enterForeground();
}

void shutDown() {
    const Turn turn;
    if (!game().app) return;
    game().inBackground = false;
    Director::get().shutDown();
    game().app.reset();
}

void reportPurchase(int coins) {
    deliver([coins](GameApp& app) { app.purchaseFinished(coins); });
}

void reportGoodsItemNumber(int number) {
    deliver([number](GameApp& app) { app.setWapGoodsItemNumber(number); });
}

void keepTurnToTheEnd() {
    // Not for ever: the game's thread may be the one that asked to exit, and then it never returns.
    static constexpr std::chrono::seconds kPatience{1};
    [[maybe_unused]] static const bool kept = [] {
        if (game().turn.enter(Clock::now() + kPatience)) return true;
        log(LogLevel::Info, "exiting in the middle of a frame");
        return false;
    }();
}

}  // namespace dorvane::startup
