/*
 * Carries calls from the game to the Java activity and brings text across in both directions. The
 * calls to the host go through callStatic, which gets the environment of the current thread, opens
 * a frame for local references, looks the method up and clears whatever exception is left. The
 * small methods below differ in the signature they ask for and in what they do with the result.
 */
#include "jni/JavaHost.h"

#include "Classes/core/Prelude.h"
#include "engine/base/Log.h"

namespace dorvane::jni {
namespace {

constexpr const char* kHostClass = "com/qintorra/games/dorvane/DorvaneAnd";
constexpr const char* kTakesNothing = "()V";
constexpr const char* kTakesText = "(Ljava/lang/String;)V";

// Answers whether there was an exception.
bool clearException(JNIEnv& env) {
    if (env.ExceptionCheck() == JNI_FALSE) return false;
    env.ExceptionClear();
    return true;
}

// Every local reference that is made during its life goes with it.
class LocalFrame {
public:
    // A failed push leaves an exception pending. It is cleared here, and the destructor then pops
    // nothing, since there is no frame of its own to pop.
    explicit LocalFrame(JNIEnv& env) : env_(env), open_(env.PushLocalFrame(kCapacity) == JNI_OK) {
        clearException(env);
    }
    ~LocalFrame() {
        if (open_) env_.PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    static constexpr jint kCapacity = 8;

    JNIEnv& env_;
    bool open_;
};

// Finds the method and hands it to `invoke`. Answers whether it was there and returned.
template <class Invoke>
bool callStatic(JavaVM& vm, const char* name, const char* signature, Invoke invoke) {
    JNIEnv* env = nullptr;
    // Fails on a thread that is not attached to the VM.
    if (vm.GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK) return false;
    const LocalFrame frame(*env);

    jclass host = env->FindClass(kHostClass);
    // Checked after each lookup, because JNI allows hardly any call while an exception is pending.
    if (clearException(*env)) return false;
    jmethodID method = env->GetStaticMethodID(host, name, signature);
    if (clearException(*env)) return false;

    // Local references that `invoke` gets or makes die with the frame, so it must take out plain
    // values. It may return with an exception pending, which is cleared below and turns the answer
    // into false.
    invoke(*env, host, method);
    if (!clearException(*env)) return true;
    log(LogLevel::Warning, format("the host's %s threw an exception", name));
    return false;
}

// Java decodes it, because a link from the feed may hold any bytes, and NewStringUTF must not be given those.
// Null, with an exception pending, when it fails.
jobject toJava(JNIEnv& env, const std::string& text) {
    const auto size = static_cast<jsize>(text.size());
    jbyteArray bytes = env.NewByteArray(size);
    jstring charset = bytes != nullptr ? env.NewStringUTF("UTF-8") : nullptr;
    if (charset == nullptr) return nullptr;
    env.SetByteArrayRegion(bytes, 0, size, reinterpret_cast<const jbyte*>(text.data()));
    // The charset name is itself a String, so its class serves to find the constructor
    // String(byte[], String).
    jclass type = env.GetObjectClass(charset);
    return env.NewObject(type, env.GetMethodID(type, "<init>", "([BLjava/lang/String;)V"), bytes, charset);
}

}  // namespace

// Lets Java's String.getBytes do the encoding. A character beyond U+FFFF then takes four bytes,
// where JNI's modified UTF-8 would take six.
std::optional<std::string> toUtf8(JNIEnv& env, jstring text) {
    if (text == nullptr) return std::nullopt;
    const LocalFrame frame(env);
    jmethodID getBytes = env.GetMethodID(env.GetObjectClass(text), "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = env.NewStringUTF("UTF-8");
    if (clearException(env)) return std::nullopt;
    auto* bytes = static_cast<jbyteArray>(env.CallObjectMethod(text, getBytes, charset));
    if (clearException(env)) return std::nullopt;

    // Sized from the array first, then filled in place. A zero byte within the text is kept, as
    // the length does not depend on a terminator.
    std::string converted(env.GetArrayLength(bytes), '\0');
    env.GetByteArrayRegion(bytes, 0, static_cast<jsize>(converted.size()),
                           reinterpret_cast<jbyte*>(converted.data()));
    return converted;
}

bool JavaHost::has(const char* name, const char* signature) {
    // Looks the method up and leaves it uncalled.
    return callStatic(vm_, name, signature, [](JNIEnv&, jclass, jmethodID) {});
}

// True says that the method returned, not that what it asked for has come about.
bool JavaHost::callAction(const char* name, const char* signature, jvalue argument) {
    return callStatic(vm_, name, signature, [&argument](JNIEnv& env, jclass host, jmethodID method) {
        // The A form reads its arguments from an array of jvalue, here an array of one. A method
        // without parameters reads none of it.
        env.CallStaticVoidMethodA(host, method, &argument);
    });
}

std::optional<std::string> JavaHost::callTextQuery(const char* name) {
    std::optional<std::string> answer;
    callStatic(vm_, name, "()Ljava/lang/String;", [&answer](JNIEnv& env, jclass host, jmethodID method) {
        jobject text = env.CallStaticObjectMethod(host, method);
        // After an exception `text` must not be used. The exception stays pending, so that
        // callStatic clears and logs it, and the answer stays empty, as it does for a null text.
        if (env.ExceptionCheck() == JNI_FALSE) answer = toUtf8(env, static_cast<jstring>(text));
    });
    return answer;
}

std::optional<int> JavaHost::checkSupportIAB() {
    int answer = 0;
    const bool answered =
        callStatic(vm_, "checkSupportIAB", "()I", [&answer](JNIEnv& env, jclass host, jmethodID method) {
            answer = env.CallStaticIntMethod(host, method);
        });
    // Keeps an answer of 0 apart from no answer. If the method threw, whatever was stored in
    // `answer` is dropped here.
    return answered ? std::optional(answer) : std::nullopt;
}

bool JavaHost::buyChips(float value) {
    // The member of jvalue that is set must match the letter in the signature: f for F, i for I.
    return callAction("buyChips", "(F)V", {.f = value});
}

bool JavaHost::setADStates(int state) {
    return callAction("setADStates", "(I)V", {.i = state});
}

bool JavaHost::contactUs() {
    return callAction("contactUs", kTakesNothing);
}

bool JavaHost::shake() {
    return callAction("shake", kTakesNothing);
}

bool JavaHost::showInterAd() {
    return callAction("showInterAd", kTakesNothing);
}

std::optional<std::string> JavaHost::getInstalledAppList() {
    return callTextQuery("getInstalledAppList");
}

bool JavaHost::openURL(const std::string& url) {
    return callStatic(vm_, "openURL", kTakesText, [&url](JNIEnv& env, jclass host, jmethodID method) {
        // When the conversion fails its exception is still pending, so the method is not called
        // and callStatic answers false.
        if (jobject link = toJava(env, url)) env.CallStaticVoidMethod(host, method, link);
    });
}

std::optional<std::string> JavaHost::getVersion() {
    return callTextQuery("getVersion");
}

bool JavaHost::hasShowInterAd() {
    return has("showInterAd", kTakesNothing);
}

bool JavaHost::hasOpenURL() {
    return has("openURL", kTakesText);
}

}  // namespace dorvane::jni
