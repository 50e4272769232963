// A program of its own, because it replaces the global allocator to count what the field asks of it.
#include <cstdlib>
#include <new>
#include <tuple>

#include "engine/audio/Audio.h"
#include "tests/playfield/FieldTest.h"

namespace {
thread_local std::size_t allocations = 0;
}

// Never inlined, or the compiler takes new and free() for a mismatched pair.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    ++allocations;
    return std::malloc(size);
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* memory = operator new(size, std::nothrow)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}

namespace dorvane::test {
namespace {

TEST_F(FieldTest, AStepInWhichNothingIsBornOrDiesAllocatesNothing) {
    field->setGameScene(GAME_SCENE_0);
    field->launchFormation(11);
    sea().PlayLevelUpAnimat();
    const auto population = [this] {
        // A bullet that opens dies as a bullet and is born as a net.
        const auto flying = std::ranges::count(field->bullets, BULLET_STATE_FLY, &DVNBulletObj::state);
        // The lists themselves, since a birth and a death in one step leave their sizes as they were.
        return std::tuple(Object::liveCount(), sea().fishes(), sea().coins(), field->bullets, flying);
    };

    int quietSteps = 0;
    for (int frame = 0; frame < 900; ++frame) {
        gun().AimTag({static_cast<float>(frame * 7 % 800), 300});
        gun().ShootBullet({});
        const auto before = population();
        allocations = 0;
        field->update();
        const std::size_t allocated = allocations;
        if (population() != before) continue;
        ASSERT_EQ(allocated, 0U) << "frame " << frame;
        ++quietSteps;
    }
    EXPECT_GT(quietSteps, 300);
    EXPECT_GT(states().getTotalFishNum(), 0);
}

TEST_F(FieldTest, PlayingASoundAllocatesNothing) {
    // The silent device, since the recording one keeps a copy of every name.
    setAudioDevice(nullptr);
    allocations = 0;
    app().sound().playNoMoneySound();
    app().sound().playGetCoinSound();
    EXPECT_EQ(allocations, 0U);
}

}  // namespace
}  // namespace dorvane::test
