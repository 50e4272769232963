// The whole game as a host sees it: surfaces, the background, purchases and the end.
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <thread>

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
    config().setIsOffline(false);
    enterBackground();
    advanceClock(600);
    enterBackground();
    EXPECT_EQ(saved()->getCloseTime(), kStartTime);
}

TEST_F(StartupTest, AProcessThatJustExitsStillSaves) {
    const pid_t child = fork();
    if (child == 0) {
        launchToHome();
        config().setIsOffline(false);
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
