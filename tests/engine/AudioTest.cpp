#include <algorithm>
#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/OggFile.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

class AudioTest : public EngineTest {
protected:
    AudioTest() { files::setDirectories(DORVANE_ASSETS, path("")); }

    static std::string sound(const char* key) {
        return *Dictionary::load("ResourcesMapping.plist").text(key);
    }

    // Plays through OpenAL's recorder until something is heard, or a long time has gone by.
    bool isHeard(const std::function<void(AudioDevice&)>& play) {
        write("openal.conf",
              "[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile=" + path("heard.wav") + "\n");
        setenv("ALSOFT_CONF", path("openal.conf").c_str(), 1);
        const auto device = openSystemAudio();
        play(*device);
        for (int wait = 0; wait < 400; ++wait) {
            constexpr std::size_t kHeader = 100;
            const std::string wave = files::read(path("heard.wav")).value_or("");
            // Dither alone moves only the lowest bits, which leaves every high byte at 0 or -1.
            for (std::size_t high = kHeader + 1; high < wave.size(); high += 2) {
                if (static_cast<signed char>(wave[high]) > 1) return true;
            }
            usleep(50'000);
        }
        return false;
    }
};

TEST_F(AudioTest, MusicIsHeard) {
    EXPECT_TRUE(isHeard([](AudioDevice& device) {
        device.playMusic(sound("sound_back"));
        device.pauseMusic();
        device.resumeMusic();
    }));
}

TEST_F(AudioTest, MoreEffectsThanVoicesAreHeardAndAMissingOneIsNamed) {
    EXPECT_TRUE(isHeard([](AudioDevice& device) {
        device.playEffect("kraken.ogg");
        for (int i = 0; i < 50; ++i) device.playEffect(sound("sound_fashe"));
    }));
    EXPECT_THAT(takeErrors(), ElementsAre(EndsWith("sound: kraken.ogg")));
}

TEST_F(AudioTest, ALoopGoesOnFromItsFirstSample) {
    const auto once = OggFile::open(sound("sound_button"))->readAll();
    auto twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_TRUE(OggFile::open(sound("sound_button"))->readLooping(twice.size()) == twice);
}

TEST_F(AudioTest, WithoutADeviceTheGameSaysSoOnceAndRunsSilent) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel /*level*/, std::string_view line) { lines.emplace_back(line); });
    setenv("ALSOFT_DRIVERS", "none", 1);
    setAudioDevice(openSystemAudio());
    audio().playMusic(sound("sound_back"));
    audio().playEffect(sound("sound_fashe"));
    EXPECT_THAT(lines, ElementsAre("no sound device: playing without sound"));
}

}  // namespace
}  // namespace engine
