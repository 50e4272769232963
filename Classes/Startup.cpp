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
#include "Classes/core/GameDataMananger.h"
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
    // With a patience, answers false once the holder has been out in a call to the host for that long. No
    // one who asks later gets in then.
    bool enter(std::optional<Clock::duration> patience = std::nullopt) {
        std::unique_lock lock(mutex_);
        if (depth_ > 0 && holder_ == std::this_thread::get_id()) {
            ++depth_;
            changed();
            return true;
        }
        const auto served = [this, ticket = tickets_++] { return serving_ == ticket; };
        const auto stuck = [this, patience] { return patience && holderIsInHost(); };
        while (!served()) {
            if (!stuck()) {
                next_.wait(lock, [&] { return served() || stuck(); });
            } else if (!next_.wait_for(lock, *patience, [&] { return served() || !holderIsInHost(); })) {
                return false;
            }
        }
        holder_ = std::this_thread::get_id();
        depth_ = 1;
        return true;
    }

    void leave() {
        const std::scoped_lock lock(mutex_);
        if (--depth_ == 0) {
            holder_ = {};
            ++serving_;
        }
        changed();
    }

    // For the holder, around each call to the host. Answers the depth at which the last one went out.
    int goToHost() {
        const std::scoped_lock lock(mutex_);
        const int depthBefore = std::exchange(hostCallDepth_, depth_);
        changed();
        return depthBefore;
    }
    void comeBack(int depthBefore) {
        const std::scoped_lock lock(mutex_);
        hostCallDepth_ = depthBefore;
        changed();
    }

private:
    // Not while the host's method has called back in and the game runs again.
    bool holderIsInHost() const { return depth_ > 0 && hostCallDepth_ == depth_; }
    void changed() { next_.notify_all(); }

    std::mutex mutex_;
    std::condition_variable next_;
    std::uint64_t tickets_ = 0;
    std::uint64_t serving_ = 0;
    std::thread::id holder_;
    int depth_ = 0;
    int hostCallDepth_ = 0;
};

// A call to the host may never come back: the host's method may be what ends the process, or it may meet a VM
// that has stopped every thread of its own for the exit.
class AwayInHost {
public:
    explicit AwayInHost(Turnstile& turn) : turn_(turn), depthBefore_(turn.goToHost()) {}
    ~AwayInHost() { turn_.comeBack(depthBefore_); }
    AwayInHost(const AwayInHost&) = delete;
    AwayInHost& operator=(const AwayInHost&) = delete;

private:
    Turnstile& turn_;
    int depthBefore_;
};

// The host as the game sees it, so that the turn knows when its holder is out in the host.
class WatchedHost final : public HostActivity {
    // Tells the turn while the call is out in the host.
    template <class Call>
    decltype(auto) inHost(Call call) {
        const AwayInHost away(turn_);
        return call();
    }

public:
    WatchedHost(HostActivity& host, Turnstile& turn) : host_(host), turn_(turn) {}

    std::optional<int> checkSupportIAB() override {
        return inHost([&] { return host_.checkSupportIAB(); });
    }
    bool buyChips(float value) override {
        return inHost([&] { return host_.buyChips(value); });
    }
    bool setADStates(int state) override {
        return inHost([&] { return host_.setADStates(state); });
    }
    bool contactUs() override {
        return inHost([&] { return host_.contactUs(); });
    }
    bool shake() override {
        return inHost([&] { return host_.shake(); });
    }
    bool showInterAd() override {
        return inHost([&] { return host_.showInterAd(); });
    }
    std::optional<std::string> getInstalledAppList() override {
        return inHost([&] { return host_.getInstalledAppList(); });
    }
    bool openURL(const std::string& url) override {
        return inHost([&] { return host_.openURL(url); });
    }
    std::optional<std::string> getVersion() override {
        return inHost([&] { return host_.getVersion(); });
    }
    void gameSaved(const std::optional<disk::Failure>& failure) override {
        return inHost([&] { return host_.gameSaved(failure); });
    }
    bool hasShowInterAd() override {
        return inHost([&] { return host_.hasShowInterAd(); });
    }
    bool hasOpenURL() override {
        return inHost([&] { return host_.hasOpenURL(); });
    }

private:
    HostActivity& host_;
    Turnstile& turn_;
};

struct Game {
    Turnstile turn;
    std::optional<WatchedHost> host;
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

// The last save of a game is made as the application object goes, and nothing is written after it. Answers
// what the next start finds when that save did not reach the disk.
std::optional<std::string> endGame() {
    const GameDataMananger& store = GameDataMananger::sharedGameDataMananger();
    game().app.reset();
    return store.whatTheNextStartFinds();
}

// At exit, on whichever thread exits. The turn is kept, so no frame meets a game that is gone.
void saveAndClose() {
    keepTurnToTheEnd();
    if (!game().app) return;
    if (const std::optional<std::string> lastWord = endGame()) log(LogLevel::Warning, *lastWord);
}

void launch(HostActivity& host) {
    Director::get().setDesignSize(Config::kDesignSize);
    game().app = std::make_unique<GameApp>(game().host.emplace(host, game().turn),
                                           [] { return DVNMainMenuScene::create(); });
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

std::optional<std::string> shutDown() {
    const Turn turn;
    if (!game().app) return std::nullopt;
    game().inBackground = false;
    Director::get().shutDown();
    return endGame();
}

void reportPurchase(int coins) {
    deliver([coins](GameApp& app) { app.purchaseFinished(coins); });
}

void reportGoodsItemNumber(int number) {
    deliver([number](GameApp& app) { app.setWapGoodsItemNumber(number); });
}

void keepTurnToTheEnd() {
    // A save under way is waited for, however slow the disk. A call to the host is not, for long: the game's
    // thread may be the one that asked to exit, and then it never returns.
    static constexpr std::chrono::seconds kPatience{1};
    [[maybe_unused]] static const bool kept = [] {
        if (game().turn.enter(kPatience)) return true;
        log(LogLevel::Info, "exiting while the host has the game's thread");
        return false;
    }();
}

}  // namespace dorvane::startup
