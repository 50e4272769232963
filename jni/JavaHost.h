// The host activity of a Java host: each call goes to the static method of the same name in DorvaneAnd. A
// class or method that is lacking, and one that throws, count alike as lacking and leave no exception behind.
//
// It is used only from inside a native method, so the thread is attached and the host's class loader in
// reach.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

#include "Classes/core/HostActivity.h"

namespace dorvane::jni {

inline constexpr jint kJniVersion = JNI_VERSION_1_4;

// As real UTF-8, which JNI's own conversion does not give. Nothing for null.
std::optional<std::string> toUtf8(JNIEnv& env, jstring text);

class JavaHost : public HostActivity {
public:
    explicit JavaHost(JavaVM& vm) : vm_(vm) {}

    std::optional<int> checkSupportIAB() override;
    bool buyChips(float value) override;
    bool setADStates(int state) override;
    bool contactUs() override;
    bool shake() override;
    bool showInterAd() override;
    std::optional<std::string> getInstalledAppList() override;
    bool openURL(const std::string& url) override;
    std::optional<std::string> getVersion() override;
    bool hasShowInterAd() override;
    bool hasOpenURL() override;

private:
    bool has(const char* name, const char* signature);
    bool callAction(const char* name, const char* signature, jvalue argument = {});
    std::optional<std::string> callTextQuery(const char* name);

    JavaVM& vm_;
};

}  // namespace dorvane::jni
