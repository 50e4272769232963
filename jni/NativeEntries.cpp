// Everything that libdorvane.so exports. docs/hosting.md says when a host calls what.
#include <jni.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "Classes/Startup.h"
#include "Classes/core/Prelude.h"
#include "engine/audio/Audio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "jni/JavaHost.h"

namespace dorvane::jni {
namespace {

// Every entry runs in Startup's turn, since a host's activity tends to pause from a thread of its own, to
// report purchases from another, and its VM may exit from any.
struct Library {
    JavaHost host;
    bool started = false;
};

// Never destroyed: the VM's threads run on while the process exits.
Library* library = nullptr;

// Runs before the game's own last save.
void stopForExit() {
    startup::keepTurnToTheEnd();
    setAudioDevice(nullptr);
}

void setPaths(JNIEnv& env, jstring assets, jstring writable) {
    // Before the turn: a call into the VM may never come back if the VM exits meanwhile, and the exit then
    // waits for the turn no longer than for a call to the host.
    const std::string assetDirectory = toUtf8(env, assets).value_or("");
    const std::string writableDirectory = toUtf8(env, writable).value_or("");
    const startup::Turn turn;
    if (ENGINE_REQUIRE(!assetDirectory.empty() && !writableDirectory.empty()) && !library->started) {
        files::setDirectories(assetDirectory, writableDirectory);
    }
}

void surfaceReady(int width, int height) {
    const startup::Turn turn;
    if (!ENGINE_REQUIRE(!files::writableDirectory().empty())) return;
    const bool first = !std::exchange(library->started, true);
    if (first) {
        Director::get().setRenderer(makeGlRenderer());
        setAudioDevice(openSystemAudio());
    }
    startup::surfaceReady(library->host, width, height);
    if (first) std::atexit(stopForExit);
}

bool drawFrame() {
    const startup::Turn turn;
    const std::chrono::duration<double> now = std::chrono::steady_clock::now().time_since_epoch();
    if (startup::runFrame(now.count())) return true;
    // The process may linger. At rest the game is saved and silent, and still takes in a late purchase.
    startup::enterBackground();
    return false;
}

void touch(int phase, int id, Point pixel) {
    constexpr std::array kPhases{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                 TouchPhase::Cancelled};
    const startup::Turn turn;
    if (phase >= 0 && phase < std::ssize(kPhases)) Director::get().surfaceTouch(kPhases[phase], id, pixel);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    if (library == nullptr) library = new Library{JavaHost(*vm)};
    return kJniVersion;
}

JNIEXPORT void JNICALL Java_com_qintorra_games_dorvane_DorvaneAnd_nativePaySuccess(JNIEnv*, jclass,
                                                                                   jint coins) {
    startup::reportPurchase(coins);
}

JNIEXPORT void JNICALL Java_com_qintorra_games_dorvane_DorvaneAnd_nativeWapGoodsItemNumber(JNIEnv*, jclass,
                                                                                           jint number) {
    startup::reportGoodsItemNumber(number);
}

JNIEXPORT void JNICALL Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                                      jstring assets,
                                                                                      jstring writable) {
    setPaths(*env, assets, writable);
}

JNIEXPORT void JNICALL Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeSurfaceReady(JNIEnv*, jclass,
                                                                                          jint width,
                                                                                          jint height) {
    surfaceReady(width, height);
}

JNIEXPORT jboolean JNICALL Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeDrawFrame(JNIEnv*, jclass) {
    return drawFrame() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeTouch(JNIEnv*, jclass,
                                                                                   jint phase, jint id,
                                                                                   jfloat x, jfloat y) {
    touch(phase, id, {x, y});
}

JNIEXPORT void JNICALL Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeBackKey(JNIEnv*, jclass) {
    const startup::Turn turn;
    Director::get().backKey();
}

JNIEXPORT void JNICALL Java_com_qintorra_games_dorvane_DorvaneRenderer_nativePause(JNIEnv*, jclass) {
    startup::enterBackground();
}

JNIEXPORT void JNICALL Java_com_qintorra_games_dorvane_DorvaneRenderer_nativeResume(JNIEnv*, jclass) {
    startup::enterForeground();
}

}  // extern "C"

}  // namespace dorvane::jni
