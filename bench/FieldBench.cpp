// What one step of the play field costs in its busiest scene. The budget is 0.25 ms.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "Classes/core/MyMath.h"
#include "tests/playfield/BareField.h"
#include "tests/support/GameDriver.h"

namespace dorvane::test {
namespace {

constexpr int kWheelMode = 11;
constexpr std::size_t kWheelFish = 120;
constexpr int kShotsInFlight = 10;
// By then the wheel spans the screen, and none of its fish has left yet.
constexpr int kStepsToUnfold = 330;

Ref<BareField> unfoldWheel() {
    auto field = make<BareField>();
    field->launchFormation(kWheelMode);
    for (int step = 0; step < kStepsToUnfold; ++step) field->update();
    return field;
}

void topUpShots(BareField& field) {
    auto flying = std::ranges::count(field.bullets, BULLET_STATE_FLY, &DVNBulletObj::state);
    for (; flying < kShotsInFlight; ++flying) {
        const auto angle = static_cast<float>(Config::getRandomNumber(10, 170));
        field.addShot(7, BareField::kPivot, MyMath::getVectorBySpeedAndAngle(1, angle));
    }
}

// Nets open and catch as in play. As soon as the first fish is gone, the formation starts over.
void FormationOf120WithTenShots(benchmark::State& state) {
    Config::seedRandom(1);
    Ref<BareField> field = unfoldWheel();
    for ([[maybe_unused]] auto iteration : state) {
        state.PauseTiming();
        if (field->sea.fishes().size() < kWheelFish) field = unfoldWheel();
        topUpShots(*field);
        state.ResumeTiming();

        field->update();
    }
}
BENCHMARK(FormationOf120WithTenShots)->Unit(benchmark::kMillisecond)->Iterations(5000);

}  // namespace
}  // namespace dorvane::test

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    dorvane::test::GameDriver game;
    game.launch();
    dorvane::test::BareField::loadAtlases();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return game.takeErrors().empty() ? 0 : 1;
}
