// The whole game as a host sees it: surfaces, the background, purchases and the end.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Classes/Startup.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "tests/support/GameTest.h"

namespace dorvane::test {
namespace {

using StartupTest = JourneyTest;

void buyOnAnotherThread(int coins) {
    std::thread(startup::reportPurchase, coins).join();
}

// A renderer whose context did or did not outlive the surface.
class ContextProbe : public Renderer {
public:
    ContextProbe(bool survived, int& recreated) : survived_(survived), recreated_(recreated) {}
    void draw(const DrawList& /*list*/, const Rect& /*viewport*/) override {}
    bool holdsCurrentContext() const override { return survived_; }
    void contextRecreated() override { ++recreated_; }

private:
    bool survived_;
    int& recreated_;
};

TEST_F(StartupTest, ALaterSurfaceDoesNotLaunchAgainAndRecoversOnlyALostContext) {
    enterBackground();
    launchToHome();
    const Node* home = scene();
    int notices = 0;
    const auto subscription =
        NotificationCenter::get().observe("event_come_to_foreground", [&] { ++notices; });

    struct Case {
        const char* context;
        std::optional<bool> survived;  // none when headless
    };
    int width = 1600;
    for (const auto& [context, survived] : {Case{"headless", {}}, {"survived", true}, {"lost", false}}) {
        SCOPED_TRACE(context);
        notices = 0;
        int recreated = 0;
        if (survived) Director::get().setRenderer(std::make_unique<ContextProbe>(*survived, recreated));
        startup::surfaceReady(host(), width, 960);
        step();
        EXPECT_EQ(notices, survived == true ? 0 : 1);
        EXPECT_EQ(recreated, survived == false ? 1 : 0);
        EXPECT_EQ(scene(), home);
        EXPECT_EQ(states().getLaunchCount(), 1);
        EXPECT_EQ(Director::get().viewport().width, width);
        width -= 100;
    }
    Director::get().setRenderer(nullptr);
}

TEST_F(StartupTest, APurchaseIsSavedBeforeItsReportReturnsOnceTheGameHasLaunched) {
    buyOnAnotherThread(1);
    startup::reportGoodsItemNumber(6);
    EXPECT_EQ(saved()->getMoney(), -1) << "before the first surface it waits in memory";
    launch();
    EXPECT_EQ(saved()->getMoney(), 501);
    EXPECT_EQ(app().getWapGoodsItemNumber(), 6);

    startup::reportPurchase(2);
    EXPECT_EQ(saved()->getMoney(), 503);
    buyOnAnotherThread(4);
    EXPECT_EQ(saved()->getMoney(), 507);

    enterBackground();
    buyOnAnotherThread(8);
    EXPECT_EQ(saved()->getMoney(), 515) << "no frame may ever come";
    std::thread([] {
        startup::enterForeground();
        startup::reportPurchase(16);
    }).join();
    EXPECT_EQ(saved()->getMoney(), 531);
    shutDown();
    EXPECT_EQ(saved()->getMoney(), 531);
    EXPECT_FALSE(startup::runFrame(1));
}

// Each entry that a host may call on the game's thread, released at once with each that it may call from
// another, as the hosting page lets them overlap. A purchase pays one coin.
TEST_F(StartupTest, EveryPairOfEntriesThatMayOverlapKeepsTheGameWholeAndPaysEachCoinOnce) {
    using Entries = std::vector<std::pair<std::string, std::function<void()>>>;
    double now = 0;
    const auto buy = [] { startup::reportPurchase(1); };
    const Entries onGameThread{
        {"frame", [&now] { startup::runFrame(now += 1.0 / 60); }},
        {"touch",
         [] {
             const startup::Turn turn;
             Director::get().surfaceTouch(TouchPhase::Began, 1, {400, 240});
             Director::get().surfaceTouch(TouchPhase::Cancelled, 1, {400, 240});
         }},
        {"back key",
         [] {
             const startup::Turn turn;
             Director::get().backKey();
         }},
        {"surface", [this] { startup::surfaceReady(host(), 800, 480); }},
        {"pause", startup::enterBackground},
        {"resume", startup::enterForeground},
        {"purchase", buy},
    };
    const Entries elsewhere{
        {"pause", startup::enterBackground},
        {"resume", startup::enterForeground},
        {"purchase", buy},
        {"goods item", [] { startup::reportGoodsItemNumber(3); }},
    };
    int coins = 0;
    const auto race = [&coins](const auto& here, const auto& there) {
        SCOPED_TRACE(here.first + " beside " + there.first);
        constexpr int kRounds = 4;
        for (int round = 0; round < kRounds; ++round) {
            std::latch start(2);
            std::jthread other([&] {
                start.arrive_and_wait();
                there.second();
            });
            start.arrive_and_wait();
            here.second();
        }
        coins += kRounds * ((here.first == "purchase") + (there.first == "purchase"));
    };

    race(std::pair{std::string("first surface"), [this] { launch(); }}, elsewhere[2]);
    step();
    stepUntil([splash = scene()] { return scene() != splash; });
    const Node* home = scene();
    for (const auto& here : onGameThread) {
        for (const auto& there : elsewhere) race(here, there);
    }
    EXPECT_EQ(states().getMoney(), 500 + coins);
    EXPECT_EQ(saved()->getMoney(), 500 + coins);
    EXPECT_EQ(app().getWapGoodsItemNumber(), 3);
    EXPECT_EQ(scene(), home);
}

TEST_F(StartupTest, PurchasesRacingTheGamesThreadAllCount) {
    launchToHome();
    std::jthread store([] {
        for (int purchase = 0; purchase < 50; ++purchase) {
            startup::reportPurchase(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int frame = 0; frame < 50; ++frame) {
        startup::runFrame(frame / 60.0);
        enterBackground();
        enterForeground();
    }
    store.join();
    shutDown();
    EXPECT_EQ(saved()->getMoney(), 550);
}

TEST_F(StartupTest, ASecondReportOfTheBackgroundKeepsTheTimeAway) {
    launch();
    enterBackground();
    advanceClock(600);
    enterBackground();
    EXPECT_EQ(saved()->getCloseTime(), kStartTime);
}

TEST_F(StartupTest, AProcessThatJustExitsStillSaves) {
    const pid_t child = fork();
    if (child == 0) {
        launchToHome();
        states().setMoney(321);
        buyOnAnotherThread(1000);
        std::exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(saved()->getMoney(), 1321);
    EXPECT_EQ(saved()->getCloseTime(), kStartTime + 1);
}

}  // namespace
}  // namespace dorvane::test
