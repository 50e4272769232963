// How long each music call holds the game's frame, which makes them all: on OpenAL's own mixer, writing what
// it plays to a file, with the tune of the game. The budget of each is 2 ms, the longest of its tries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Files.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/TempDirectory.h"

namespace dorvane::test {
namespace {

using engine::AudioDevice;

AudioDevice* device = nullptr;
std::string tune;

// Long enough for the music's thread to have done what it was asked, fades included.
void settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
}

// Times `call`, after `before` has set the music up, as the game would find it.
void timeMusicCall(benchmark::State& state, const std::function<void()>& before,
                   const std::function<void()>& call) {
    double longest = 0;
    for ([[maybe_unused]] auto iteration : state) {
        before();
        settle();
        const auto start = std::chrono::steady_clock::now();
        call();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        longest = std::max(longest, took.count());
    }
    state.counters["longest_ms"] = longest * 1000;
}

void play() {
    device->playMusic(tune);
}

void MusicStart(benchmark::State& state) {
    timeMusicCall(
        state, [] { device->stopMusic(); }, play);
}
void MusicStartOverTheMusic(benchmark::State& state) {
    timeMusicCall(state, play, play);
}
void MusicPause(benchmark::State& state) {
    timeMusicCall(state, play, [] { device->pauseMusic(); });
}
void MusicResume(benchmark::State& state) {
    timeMusicCall(
        state, [] { device->pauseMusic(); }, [] { device->resumeMusic(); });
}
void MusicStop(benchmark::State& state) {
    timeMusicCall(state, play, [] { device->stopMusic(); });
}

constexpr int kTries = 30;
BENCHMARK(MusicStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kTries);
BENCHMARK(MusicStartOverTheMusic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kTries);
BENCHMARK(MusicPause)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kTries);
BENCHMARK(MusicResume)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kTries);
BENCHMARK(MusicStop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kTries);

}  // namespace
}  // namespace dorvane::test

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // OpenAL's wave driver mixes in real time, as a sound card would, without needing one.
    const dorvane::test::TempDirectory directory;
    dorvane::test::recordSound(directory.file("openal.conf"), directory.file("heard.wav"));
    engine::files::setDirectories(DORVANE_ASSETS, directory.path() + "/");
    dorvane::test::tune = *engine::Dictionary::load("ResourcesMapping.plist").text("sound_back");
    const std::unique_ptr<engine::AudioDevice> output = engine::openSystemAudio();
    dorvane::test::device = output.get();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
