// The library's entries, called straight from threads of this test as a Java host calls them, so that TSan
// can watch them: a VM cannot load a library built with sanitizers. The VM here offers none of the host's
// methods.
#include <jni.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Classes/Startup.h"
#include "tests/engine/OffscreenGl.h"
#include "tests/support/GameTest.h"

extern "C" {
void Java_com_qintorra_games_dorvane_DorvaneAnd_nativePaySuccess(JNIEnv*, jclass, jint coins);
void Java_com_qintorra_games_dorvane_DorvaneAnd_nativeWapGoodsItemNumber(JNIEnv*, jclass, jint number);
void Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeSetPaths(JNIEnv*, jclass, jstring, jstring);
void Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeSurfaceReady(JNIEnv*, jclass, jint, jint);
jboolean Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeDrawFrame(JNIEnv*, jclass);
void Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeTouch(JNIEnv*, jclass, jint, jint, jfloat, jfloat);
void Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeBackKey(JNIEnv*, jclass);
void Java_com_qintorra_games_dorvane_DorvaneRenderer_nativePause(JNIEnv*, jclass);
void Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeResume(JNIEnv*, jclass);
}

// Pictures decode on threads of their own, each joined when its picture is first drawn, so an exit in the
// middle of play leaves some unjoined.
// NOLINTNEXTLINE(bugprone-reserved-identifier): TSan's name
extern "C" [[gnu::visibility("default")]] const char* __tsan_default_options() {
    return "report_thread_leaks=0";
}

namespace dorvane::test {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 240;

// No thread is attached to this VM, so every method of the host counts as lacking.
JNIInvokeInterface_ invocation = [] {
    JNIInvokeInterface_ table{};
    table.GetEnv = [](JavaVM*, void** env, jint) {
        *env = nullptr;
        return jint{JNI_EDETACHED};
    };
    return table;
}();
JavaVM vm{&invocation};

// Just enough of an environment to read a path: a jstring is a std::string, and so are its bytes.
const std::string& text(jobject object) {
    return *reinterpret_cast<const std::string*>(object);
}
JNINativeInterface_ natives = [] {
    JNINativeInterface_ table{};
    table.PushLocalFrame = [](JNIEnv*, jint) { return jint{JNI_OK}; };
    table.PopLocalFrame = [](JNIEnv*, jobject) { return jobject{}; };
    table.ExceptionCheck = [](JNIEnv*) { return jboolean{JNI_FALSE}; };
    table.ExceptionClear = [](JNIEnv*) {};
    table.GetObjectClass = [](JNIEnv*, jobject) { return jclass{}; };
    table.GetMethodID = [](JNIEnv*, jclass, const char*, const char*) { return jmethodID{}; };
    table.NewStringUTF = [](JNIEnv*, const char*) { return jstring{}; };
    table.CallObjectMethodV = [](JNIEnv*, jobject text, jmethodID, va_list) { return text; };
    table.GetArrayLength = [](JNIEnv*, jarray bytes) { return static_cast<jsize>(text(bytes).size()); };
    table.GetByteArrayRegion = [](JNIEnv*, jbyteArray bytes, jsize start, jsize length, jbyte* into) {
        text(bytes).copy(reinterpret_cast<char*>(into), length, start);
    };
    return table;
}();
JNIEnv env{&natives};

jstring java(const std::string& path) {
    return reinterpret_cast<jstring>(const_cast<std::string*>(&path));
}

void surfaceReady() {
    Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeSurfaceReady(&env, nullptr, kWidth, kHeight);
}

void pay(int coins) {
    Java_com_qintorra_games_dorvane_DorvaneAnd_nativePaySuccess(&env, nullptr, coins);
}

void touchMiddle(int phase) {
    Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeTouch(&env, nullptr, phase, 1, kWidth / 2.0F, 1);
}

bool drawFrame() {
    return Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeDrawFrame(&env, nullptr) == JNI_TRUE;
}

void drawUntilHome() {
    drawFrame();
    for (const Node* splash = GameDriver::scene(); GameDriver::scene() == splash;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        drawFrame();
    }
}

class EntryTest : public JourneyTest {
protected:
    EntryTest() {
        // The game draws with one thread and plays to no device.
        setenv("LP_NUM_THREADS", "0", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        JNI_OnLoad(&vm, nullptr);
    }

    void setPaths() {
        const std::string assets = DORVANE_ASSETS;
        Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeSetPaths(&env, nullptr, java(assets),
                                                                       java(directory().path()));
    }
};

using Entry = std::pair<std::string, std::function<void()>>;

// Both at once, a few times over. Answers the coins that were paid.
int race(const Entry& here, const Entry& there) {
    SCOPED_TRACE(here.first + " beside " + there.first);
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        std::latch start(2);
        const std::jthread other([&] {
            start.arrive_and_wait();
            there.second();
        });
        start.arrive_and_wait();
        here.second();
    }
    return kRounds * ((here.first == "purchase") + (there.first == "purchase"));
}

// Each entry that a host may call on the GL thread, released at once with each that it may call from another
// thread, as the hosting page lets them overlap. A purchase pays one coin.
TEST_F(EntryTest, EveryPairThatMayOverlapLeavesTheGameWholeAndPaysEachCoinOnce) {
    const auto buy = [] { pay(1); };
    const std::vector<Entry> onGlThread{
        {"frame", [] { drawFrame(); }},
        {"touch",
         [] {
             touchMiddle(0);
             touchMiddle(3);  // cancelled, so that it presses nothing
         }},
        {"back key", [] { Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeBackKey(&env, nullptr); }},
        {"later surface", surfaceReady},
        {"pause", [] { Java_com_qintorra_games_dorvane_DorvaneRenderer_nativePause(&env, nullptr); }},
        {"resume", [] { Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeResume(&env, nullptr); }},
        {"purchase", buy},
    };
    const std::vector<Entry> elsewhere{
        onGlThread[4],
        onGlThread[5],
        {"purchase", buy},
        {"goods item",
         [] { Java_com_qintorra_games_dorvane_DorvaneAnd_nativeWapGoodsItemNumber(&env, nullptr, 3); }},
    };

    const engine::OffscreenGl gl(kWidth, kHeight);
    int coins = race({"paths", [this] { setPaths(); }}, elsewhere[2]);
    coins += race({"first surface", [] { surfaceReady(); }}, elsewhere[2]);
    drawUntilHome();
    const Node* home = scene();
    for (const Entry& here : onGlThread) {
        for (const Entry& there : elsewhere) coins += race(here, there);
    }

    EXPECT_EQ(states().getMoney(), 500 + coins);
    EXPECT_EQ(saved()->getMoney(), 500 + coins);
    EXPECT_EQ(app().getWapGoodsItemNumber(), 3);
    EXPECT_EQ(scene(), home);
}

// A purchase from another thread waits for the frame in progress, and the next frame waits for the purchase,
// even from a host that draws its frames back to back.
TEST_F(EntryTest, APurchaseFromAnotherThreadComesBeforeTheNextFrame) {
    const engine::OffscreenGl gl(kWidth, kHeight);
    setPaths();
    surfaceReady();
    drawUntilHome();

    std::optional<std::jthread> store;
    {
        const startup::Turn frameInProgress;
        store.emplace([] { pay(1); });
        // Long enough for the purchase to be waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    drawFrame();
    EXPECT_EQ(saved()->getMoney(), 501);
}

// A VM may exit from any thread at any moment, here while the GL thread draws and another pays a coin at a
// time.
TEST_F(EntryTest, AnExitBesideFramesAndPurchasesKeepsEachCoinThatWasPaidOnce) {
    std::array<int, 2> paid{};
    ASSERT_EQ(pipe(paid.data()), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(paid[0]);
        const engine::OffscreenGl gl(kWidth, kHeight);
        setPaths();
        surfaceReady();
        // Whatever else the process does on its way out comes first, and the game plays on meanwhile.
        std::atexit([] { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); });
        drawUntilHome();
        std::thread([fd = paid[1]] {
            for (;;) {
                pay(1);
                if (write(fd, "$", 1) != 1) std::abort();
            }
        }).detach();
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::exit(0);
        }).detach();
        for (;;) drawFrame();
    }
    close(paid[1]);
    int coins = 0;
    for (char coin = 0; read(paid[0], &coin, 1) == 1;) ++coins;
    close(paid[0]);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_GT(coins, 0);
    // The report that was under way as the VM exited may have been saved too.
    EXPECT_THAT(saved()->getMoney() - 500, testing::AnyOf(coins, coins + 1));
}

}  // namespace
}  // namespace dorvane::test
