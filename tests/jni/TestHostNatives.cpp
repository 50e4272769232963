// What the Java test host cannot do in Java.
#include <jni.h>

#include <cstdlib>
#include <optional>
#include <set>

#include "engine/base/Log.h"
#include "jni/JavaHost.h"
#include "tests/engine/OffscreenGl.h"

namespace {

// Never destroyed, since the game may draw until the process is gone.
auto& context = *new std::optional<engine::OffscreenGl>;

std::string callEachOnce(dorvane::HostActivity& host) {
    // The link ends in a character beyond 16 bits and a byte that is no UTF-8.
    const int served = host.buyChips(1.5F) + host.setADStates(3) + host.contactUs() + host.shake() +
                       host.showInterAd() + host.openURL("http://x/\xF0\x9F\x90\x9F\xFF");
    const std::optional<std::string> apps = host.getInstalledAppList();
    return engine::format("served %d, found %d, billing %d, version %s, apps %s", served,
                          host.hasOpenURL() + host.hasShowInterAd(), host.checkSupportIAB().value_or(-1),
                          host.getVersion().value_or("none").c_str(),
                          apps == "a#\xF0\x9F\x90\x9F" ? "intact" : apps.value_or("none").c_str());
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_qintorra_games_dorvane_TestHost_newContext(JNIEnv*, jclass, jint width,
                                                                           jint height) {
    context.emplace(width, height);
}

JNIEXPORT jint JNICALL Java_com_qintorra_games_dorvane_TestHost_countColors(JNIEnv*, jclass) {
    std::set<int> colors;
    for (const engine::Color pixel : context->pixels()) colors.insert(pixel.r << 16 | pixel.g << 8 | pixel.b);
    return static_cast<jint>(colors.size());
}

JNIEXPORT void JNICALL Java_com_qintorra_games_dorvane_TestHost_die(JNIEnv*, jclass) {
    std::_Exit(EXIT_SUCCESS);
}

JNIEXPORT jstring JNICALL Java_com_qintorra_games_dorvane_TestHost_callEveryMethod(JNIEnv* env, jclass,
                                                                                   jint rounds) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    dorvane::jni::JavaHost host(*vm);
    engine::setLogSink([](auto /*level*/, auto /*line*/) {});
    // All within one native call, where -Xcheck:jni notices local references that pile up.
    std::string outcome;
    for (int round = 0; round < rounds; ++round) outcome = callEachOnce(host);
    return env->NewStringUTF(outcome.c_str());
}

}  // extern "C"
