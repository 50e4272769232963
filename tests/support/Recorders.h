// A host and an audio device that do nothing but write down what they were asked, one line for each call.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/core/HostActivity.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"

namespace dorvane::test {

using Calls = std::vector<std::string>;

// Lines such as "shake", "setADStates 2", "buyChips 1" and "openURL http://...". Queries are not written
// down.
class RecordingHost : public HostActivity {
public:
    std::optional<int> checkSupportIAB() override { return billingSupport; }
    std::optional<std::string> getInstalledAppList() override { return installedApps; }
    std::optional<std::string> getVersion() override { return version; }

    bool buyChips(float value) override { return record(engine::format("buyChips %g", value)); }
    bool setADStates(int state) override {
        bannerState = state;
        return record("setADStates " + std::to_string(state));
    }
    bool contactUs() override { return record("contactUs"); }
    bool shake() override { return record("shake"); }
    bool showInterAd() override { return record("showInterAd"); }
    bool openURL(const std::string& url) override { return record("openURL " + url); }
    bool hasShowInterAd() override { return true; }
    bool hasOpenURL() override { return true; }

    Calls calls;
    int bannerState = 0;  // the last one asked for

    // The answers to the queries; at first the host lacks all three.
    std::optional<int> billingSupport;
    std::optional<std::string> installedApps;
    std::optional<std::string> version;

private:
    bool record(std::string call) {
        calls.push_back(std::move(call));
        return true;
    }
};

class RecordingAudio : public engine::AudioDevice {
public:
    void preloadMusic(const std::string& asset) override { preloaded.push_back(asset); }
    void preloadEffect(const std::string& asset) override { preloaded.push_back(asset); }
    void playEffect(const std::string& asset) override {
        effects.push_back(asset.substr(0, asset.rfind('.')));
    }
    void stopAllEffects() override { controls.emplace_back("stopAllEffects"); }

    void playMusic(const std::string& /*asset*/) override { control("playMusic", true); }
    void pauseMusic() override { control("pauseMusic", false); }
    void resumeMusic() override { controls.emplace_back("resumeMusic"); }
    void stopMusic() override { control("stopMusic", false); }
    void pauseOutput() override { controls.emplace_back("pauseOutput"); }
    void resumeOutput() override { controls.emplace_back("resumeOutput"); }

    Calls preloaded;
    Calls effects;   // file names without their ending, such as "sound_button"
    Calls controls;  // the names of the other calls, such as "playMusic"
    bool musicPlaying = false;

private:
    void control(const char* call, bool playing) {
        controls.emplace_back(call);
        musicPlaying = playing;
    }
};

}  // namespace dorvane::test
