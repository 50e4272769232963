// The whole game as a host sees it: surfaces, the background, purchases and the end.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "Classes/Startup.h"
#include "Classes/core/Disk.h"
#include "Classes/core/GameApp.h"
#include "engine/base/Log.h"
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

// The last word of a game comes after its last write and says what the next start finds, whether a host
// ends the game or the process just exits. Each run is a process of its own, so that the store goes as it
// does at the end of a game.
TEST_F(StartupTest, TheLastWordOfAGameComesAfterItsLastWriteAndSaysWhatTheNextStartFinds) {
    struct Case {
        const char* run;
        bool earlierSave;
        bool shutDown;  // or the process exits
        int failedRenames;
        bool failFromLaunch;
        const char* nextStart;
    };
    for (const auto& [run, earlierSave, shutDown, failedRenames, failFromLaunch, nextStart] : {
             Case{"a stop whose save fails once", true, true, 1, false,
                  "finds the game of the save before it"},
             Case{"an exit whose save fails once", true, false, 1, false,
                  "finds the game of the save before it"},
             Case{"a first run that can save nothing", false, true, 1000, true, "begins a new game"},
             Case{"a stop whose save works", true, true, 0, false, ""},
         }) {
        SCOPED_TRACE(run);
        for (const std::string& name : directory().names())
            std::filesystem::remove_all(directory().file(name));
        if (earlierSave) prepareSave([](GameStates& player) { player.setMoney(7); });
        const std::set<std::string> before = directory().names();
        static int renamesToFail = 0;
        renamesToFail = failedRenames;
        const auto failRenames = [] {
            disk::systemCalls().rename = [](const char* from, const char* to) {
                if (renamesToFail-- <= 0) return ::rename(from, to);
                errno = EIO;
                return -1;
            };
        };
        const TempDirectory words;
        const pid_t child = fork();
        if (child == 0) {
            setLogSink([&words](LogLevel level, std::string_view line) {
                if (level == LogLevel::Warning && !line.starts_with("fail save")) words.write("said", line);
            });
            if (failFromLaunch) failRenames();
            launchToHome();
            states().setMoney(8);
            failRenames();
            if (shutDown) words.write("said", startup::shutDown().value_or(""));
            std::exit(0);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_EQ(status, 0);
        const std::string failed = "the last save failed (Input/output error), so the next start ";
        EXPECT_EQ(words.read("said"), *nextStart ? failed + nextStart : "");
        if (*nextStart) {
            EXPECT_EQ(directory().names(), before) << "nothing is written after the last word";
        } else {
            EXPECT_EQ(saved()->getMoney(), 8);
        }
    }
}

// Its purchases are reported from inside buyChips, and its contact page never comes back, as when it is
// the host's own method that ends the process.
class ExitingHost : public RecordingHost {
public:
    bool buyChips(float /*value*/) override {
        startup::reportPurchase(100);
        return true;
    }
    bool contactUs() override {
        inContactUs = true;
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }

    static inline std::atomic<bool> inContactUs = false;
};

// In a process of its own: launches the game, calls `other` on another thread, and exits once `ready` says
// that the thread is where it should be. Answers how the process ended, or "hung".
std::string exitBeside(const std::function<void()>& other, bool (*ready)()) {
    const pid_t child = fork();
    if (child == 0) {
        static ExitingHost host;
        startup::surfaceReady(host, 800, 480);
        GameApp::shared().states().setMoney(321);
        std::thread(other).detach();
        while (!ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::exit(0);
    }
    int status = -1;
    for (int wait = 0; waitpid(child, &status, WNOHANG) == 0; ++wait) {
        if (wait == 1000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return "hung";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "killed by a signal";
}

// Storage under load: the first sync of a save on another thread takes longer than the exit ever waited. The
// exit saves after it, and never beside it, even when it is the host's own method that reports a purchase.
TEST_F(StartupTest, AnExitWaitsForASaveThatIsUnderWay) {
    struct Case {
        const char* save;
        std::function<void()> call;
        int money;
    };
    for (const auto& [save, saveCall, money] : {
             Case{"a pause", startup::enterBackground, 321},
             Case{"a purchase from inside buyChips",
                  [] {
                      const startup::Turn turn;
                      GameApp::shared().buyChips(1);
                  },
                  421},
         }) {
        SCOPED_TRACE(save);
        static std::atomic<std::thread::id> saving;
        static std::atomic<bool> slowSyncUnderWay = false;
        disk::systemCalls().fsync = [](int file) {
            static std::atomic<bool> first = true;
            if (std::this_thread::get_id() == saving && first.exchange(false)) {
                slowSyncUnderWay = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                slowSyncUnderWay = false;
            } else if (slowSyncUnderWay) {
                std::_Exit(2);  // two saves at once
            }
            return ::fsync(file);
        };
        const auto savingThread = [&call = saveCall] {
            saving = std::this_thread::get_id();
            call();
        };
        EXPECT_EQ(exitBeside(savingThread, [] { return slowSyncUnderWay.load(); }), "exit 0");
        EXPECT_EQ(saved()->getMoney(), money);
        disk::systemCalls().fsync = ::fsync;
    }
}

TEST_F(StartupTest, AnExitSavesWithoutACallToTheHostThatNeverReturns) {
    const auto contact = [] {
        const startup::Turn turn;
        GameApp::shared().contactUs();
    };
    EXPECT_EQ(exitBeside(contact, [] { return ExitingHost::inContactUs.load(); }), "exit 0");
    EXPECT_EQ(saved()->getMoney(), 321);
}

}  // namespace
}  // namespace dorvane::test
