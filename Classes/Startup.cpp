#include "Classes/Startup.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Classes/core/GameApp.h"
#include "Classes/menu/DVNMainMenuScene.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace dorvane::startup {
namespace {

// Carries the host's reports to the game. While the game runs they wait for its thread. While it rests,
// nothing else touches its state and the process may be killed without another frame, so they are applied on
// the spot.
class Inbox {
public:
    using Report = std::function<void(GameApp&)>;

    void post(Report report) {
        const std::scoped_lock lock(mutex_);
        reports_.push_back(std::move(report));
        if (resting_ || std::this_thread::get_id() == gameThread_) deliver();
    }

    // The caller is the game's thread. That is not so for whoever pauses or resumes it.
    void claimThread() {
        const std::scoped_lock lock(mutex_);
        gameThread_ = std::this_thread::get_id();
    }

    // Between frames: delivers what has come in, and says where later reports go. Without an application they
    // are kept.
    void direct(GameApp* app, bool resting) {
        const std::scoped_lock lock(mutex_);
        deliver();
        app_ = app;
        resting_ = resting;
        deliver();
    }

private:
    void deliver() {
        if (app_ == nullptr) return;
        for (const Report& report : std::exchange(reports_, {})) report(*app_);
    }

    std::mutex mutex_;
    std::vector<Report> reports_;
    GameApp* app_ = nullptr;
    bool resting_ = false;
    std::thread::id gameThread_;
};

struct Game {
    std::unique_ptr<GameApp> app;
    bool inBackground = false;
    Inbox inbox;
};

// Never destroyed: a report may come in while the process exits.
Game& game() {
    static auto* const instance = new Game;
    return *instance;
}

void collectReports() {
    game().inbox.direct(game().app.get(), game().inBackground);
}

void saveAndClose() {
    game().inbox.direct(nullptr, false);
    game().app.reset();
}

void launch(HostActivity& host) {
    Director::get().setDesignSize(Config::kDesignSize);
    game().app = std::make_unique<GameApp>(host, [] { return DVNMainMenuScene::create(); });
    game().app->launch();
    // Only now, because what is registered later runs earlier, and the launch has just built the save store.
    std::atexit(saveAndClose);
}

// A report on a context that survived only brings a new size.
void recoverContext() {
    if (Director::get().recoverLostContext()) NotificationCenter::get().post("event_come_to_foreground");
}

}  // namespace

void surfaceReady(HostActivity& host, int width, int height) {
    if (Director::get().hasEnded()) return;
    Director::get().setSurfaceSize({static_cast<float>(width), static_cast<float>(height)});
    if (game().app) {
        recoverContext();
    } else {
        launch(host);
    }
    game().inbox.claimThread();
    collectReports();
}

bool runFrame(double now) {
    if (game().app) {
        game().inbox.claimThread();
        collectReports();
        Director::get().runFrame(now);
    }
    return !Director::get().hasEnded();
}

void enterBackground() {
    if (!game().app || game().inBackground) return;
    game().app->enterBackground();
    game().inBackground = true;
    collectReports();
}

void enterForeground() {
    if (!game().app || !game().inBackground || Director::get().hasEnded()) return;
    game().inBackground = false;
    collectReports();
    game().app->enterForeground();
}

void shutDown() {
    if (!game().app) return;
    // The screens still need the application as they leave, so other threads must keep off it.
    game().inBackground = false;
    collectReports();
    Director::get().shutDown();
    saveAndClose();
}

void reportPurchase(int coins) {
    game().inbox.post([coins](GameApp& app) { app.purchaseFinished(coins); });
}

void reportGoodsItemNumber(int number) {
    game().inbox.post([number](GameApp& app) { app.setWapGoodsItemNumber(number); });
}

}  // namespace dorvane::startup
