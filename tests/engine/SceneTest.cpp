/*
 * Checks the engine's timing and the life of its nodes by counting fixed steps of a sixtieth of a
 * second, without looking at pixels. The first tests feed times straight to a FrameClock; the
 * scene tests mostly advance with `step`, so each expectation is an exact number of steps.
 * Callbacks append to local counters or event lists, whose order shows what ran, what was
 * cancelled and when a node was destroyed. Those locals must outlive the nodes and timers that
 * refer to them.
 */
#include <random>

#include "engine/base/NotificationCenter.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::ElementsAre;
using SceneTest = EngineTest;

TEST(FrameClockTest, GivesEachFrameOfAJittery60HzDisplayOneStep) {
    std::minstd_rand generator(1);
    std::uniform_real_distribution jitter(-0.005, 0.005);
    FrameClock clock;
    for (int frame = 0; frame < 100'000; ++frame)
        ASSERT_EQ(clock.stepsDue(frame / 60.0 + jitter(generator)), 1);
}

TEST(FrameClockTest, KeepsOneSpeedOnAnyDisplay) {
    for (const int hertz : {20, 30, 50, 59, 75, 120, 144, 240}) {
        FrameClock clock;
        int steps = 0;
        for (int frame = 0; frame <= 100 * hertz; ++frame) steps += clock.stepsDue(frame / double(hertz));
        // A hundred seconds hold 6000 steps, and the very first frame gets one too.
        EXPECT_NEAR(steps, 6001, 1) << hertz << " Hz";
    }
}

TEST(FrameClockTest, CatchesUpFourStepsAfterAStallAndForgetsTheRest) {
    FrameClock clock;
    clock.stepsDue(0);
    // Three seconds are 180 steps. Four are given and the other 176 dropped, or the next frame
    // would get more than its one.
    EXPECT_EQ(clock.stepsDue(3), 4);
    EXPECT_EQ(clock.stepsDue(3 + 1 / 60.0), 1);
}

TEST_F(SceneTest, TimersDoNotDriftInAnHour) {
    int frames = 0;
    int seconds = 0;
    Timer everyStep;
    Timer everySecond;
    everyStep.start(scene.get(), 1.0F / 60, [&](float) { ++frames; });
    everySecond.start(scene.get(), 1.0F, [&](float dt) {
        // `everyStep` was started first and must fire first within a step: at step 60 it has
        // already counted 60 frames. The time handed over is the exact interval, not a sum of
        // steps that would gather rounding errors.
        ASSERT_EQ(frames, ++seconds * 60);
        ASSERT_EQ(dt, 1.0F);
    });
    step(60 * 3600);
    EXPECT_EQ(seconds, 3600);
}

TEST_F(SceneTest, ActionsEndExactlyOnTargetAndASequenceLastsTheSumOfItsParts) {
    Node* node = scene->addChild(make<Node>());
    node->setPosition({0.1F, -77.7F});
    bool done = false;
    node->runAction(action::moveTo(0.4F, {1.0F / 3, 0.3F}));
    // The parts last 21.6 and 2.4 steps, 24 together. If each were rounded up to whole steps the
    // sequence would take 25, so time left over from one part has to pass to the next.
    node->runAction(action::sequence(action::scaleTo(0.9F * 0.4F, 1.2F), action::scaleTo(0.1F * 0.4F, 0.7F),
                                     action::call([&] { done = true; })));
    step(23);
    EXPECT_FALSE(done);
    step();
    EXPECT_TRUE(done);
    // Compared exactly: adding up the movement from this start could miss the target by a rounding
    // error.
    EXPECT_EQ(node->position(), (Point{1.0F / 3, 0.3F}));
    EXPECT_EQ(node->scale(), 0.7F);
}

TEST_F(SceneTest, AnimationsShowEachFrameInTurnAndRepeatOrRestore) {
    auto& cache = SpriteFrameCache::get();
    const Animation animation{{cache.frame("quarters"), cache.frame("trimmed")}, 0.1F, true};
    Sprite* looping = scene->addChild(make<Sprite>(nullptr));
    Sprite* once = scene->addChild(Sprite::fromFile("quarters.png"));
    looping->runAction(action::repeatForever(action::animate(animation)));
    once->runAction(action::animate(animation));
    for (int i = 1; i <= 600; ++i) {
        step();
        // A frame lasts six steps, so the second shows from step 6 and the first again from step
        // 12. At step 12 the sprite that plays once gets back the picture it had before.
        ASSERT_EQ(looping->frame()->name(), i / 6 % 2 == 0 ? "quarters" : "trimmed") << i;
        ASSERT_EQ(once->frame()->name() == "quarters.png", i >= 12) << i;
    }
}

TEST_F(SceneTest, PausingHoldsANodesOwnWorkButNotItsChildrens) {
    const auto parent = make<Node>();
    Node* child = parent->addChild(make<Node>());
    int parentTicks = 0;
    Timer timer;
    timer.start(parent.get(), kStepSeconds, [&](float) { ++parentTicks; });
    for (Node* node : {parent.get(), child}) node->runAction(action::rotateBy(1, 60));
    // Paused before it enters the stage, so entering must not set its work going.
    parent->pause();
    scene->addChild(parent);

    step(30);
    EXPECT_EQ(parentTicks, 0);
    EXPECT_EQ(parent->rotation(), 0);
    EXPECT_FLOAT_EQ(child->rotation(), 30);
    parent->resume();
    step(30);
    EXPECT_EQ(parentTicks, 30);
    EXPECT_FLOAT_EQ(parent->rotation(), 30);
}

TEST_F(SceneTest, RemovalWithoutCleanupKeepsZOrderAndWorkForTheNextParent) {
    const auto kept = make<Node>();
    const auto cleaned = make<Node>();
    // One degree a step, so the rotation tells how many steps the action has run.
    for (const auto& node : {kept, cleaned}) scene->addChild(node, 7)->runAction(action::rotateBy(1, 60));
    step(10);
    kept->removeFromParent(Cleanup::No);
    cleaned->removeFromParent();
    step(10);
    scene->addChild(cleaned);
    scene->addChild(kept);
    Node* below = scene->addChild(make<Node>());
    step(10);
    EXPECT_FLOAT_EQ(kept->rotation(), 20);
    EXPECT_FLOAT_EQ(cleaned->rotation(), 10);
    // Both nodes return without a z given and still sort at 7, above the later node at 0. Equals
    // keep the order in which they were added.
    EXPECT_THAT(scene->children(), ElementsAre(below, cleaned, kept));
}

// Writes its life into a list owned by the test. It holds only a reference, so it must be
// destroyed before that list.
struct Witness : Layer {
    Witness(std::vector<std::string>& events, std::string name) : events(events), name(std::move(name)) {}
    ~Witness() override { events.push_back(name + " gone"); }
    void onEnter() override { events.push_back(name + " enters"); }
    void onExit() override { events.push_back(name + " leaves"); }

    std::vector<std::string>& events;
    std::string name;
    Timer timer;
};

TEST_F(SceneTest, ACallBackMayRemoveItsOwnParentAndThatStopsWhatWouldFollow) {
    std::vector<std::string> events;
    Witness* dialog = scene->addChild(make<Witness>(events, "dialog"));
    Node* panel = dialog->addChild(make<Node>());
    // Both sequences are due in the same step. The first removes the dialog, which must cancel its
    // own remainder and the whole second sequence, while the dialog stays alive until the call
    // returns.
    for (int press = 0; press < 2; ++press) {
        panel->runAction(action::sequence(action::call([&] {
                                              dialog->removeFromParent();
                                              events.push_back(dialog->name + " still there");
                                          }),
                                          action::call([&] { events.emplace_back("too late"); })));
    }
    step(2);
    EXPECT_THAT(events, ElementsAre("dialog enters", "dialog leaves", "dialog still there", "dialog gone"));
}

TEST_F(SceneTest, ATimerMayRescheduleItselfAndRemoveItsOwner) {
    std::vector<std::string> events;
    Witness* node = scene->addChild(make<Witness>(events, "node"));
    node->timer.start(node, kStepSeconds,
                      [&, word = std::string("rescheduled from within its own call")](float) {
                          node->timer.start(node, 0.5F, [&](float) { node->removeFromParent(); });
                          events.push_back(word);
                      });
    step(30);
    EXPECT_THAT(events, ElementsAre("node enters", "rescheduled from within its own call"));
    // The first call came at step 1 and half a second is 30 steps, so the removal falls on step
    // 31. It destroys the timer's owner, and the timer with it, during the timer's own call.
    step();
    EXPECT_EQ(events.back(), "node gone");
}

TEST_F(SceneTest, ScenesChangeBetweenStepsAndLeavingTwiceIsHarmless) {
    std::vector<std::string> events;
    director.pushScene(make<Witness>(events, "home"));
    step();
    EXPECT_FALSE(scene->isOnStage());

    Node* home = director.runningScene();
    home->runAction(action::call([&] {
        home->leaveStage();
        director.replaceScene(make<Witness>(events, "play"));
        // The change waits for the end of the step, so code after the call still has its scene.
        // Leaving by hand first must not give a second "home leaves".
        EXPECT_EQ(director.runningScene(), home);
    }));
    step();
    EXPECT_THAT(events, ElementsAre("home enters", "home leaves", "home gone", "play enters"));
    // Destroys the last scene while `events` still exists for it to write to.
    director.shutDown();
}

TEST_F(SceneTest, NoStepRunsWhilePausedOrAfterTheEnd) {
    int ticks = 0;
    Timer timer;
    timer.start(nullptr, kStepSeconds, [&](float) { ++ticks; });
    director.runFrame(0);
    director.pause();
    director.runFrame(1);
    director.resume();
    // The long gap was a pause, not a stall, so it brings one step instead of four.
    director.runFrame(500);
    director.end();
    director.runFrame(501);
    EXPECT_EQ(ticks, 2);
}

TEST_F(SceneTest, ParticlesAreEmittedAtTheirRateFallAndDie) {
    ParticleSystem* system = scene->addChild(make<ParticleSystem>());
    system->restart({.texture = TextureCache::get().load("quarters.png"),
                     .totalParticles = 8,
                     .duration = 0.5F,
                     .emissionRate = 30,
                     .position = {{10, 50}, {}},
                     .gravity = {0, -80},
                     .speed = {60, 0},
                     .life = {1, 0},
                     .startSize = {4, 0},
                     .endSize = {4, 0}});
    step(10);
    EXPECT_EQ(system->particleCount(), 5);
    step(21);
    // Half a second at 30 a second would make 15, but the total caps it at 8.
    EXPECT_EQ(system->particleCount(), 8);
    EXPECT_FALSE(system->isEmitting());

    const Quad& oldest = director.buildDrawList().quads().front();
    // Corners 0 and 2 are opposite. In half a second the particle moves 60 * 0.5 = 30 across and
    // falls 80 * 0.5 * 0.5 / 2 = 10; the wider tolerance in y allows for moving in steps.
    const Point center = (oldest[0].position + oldest[2].position) * 0.5F;
    EXPECT_NEAR(center.x, 10 + 30, 0.1);
    EXPECT_NEAR(center.y, 50 - 10, 0.5);
    step(60);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST(NotificationTest, ReachesTheObserversOfThatEventWhileTheySubscribe) {
    auto& center = NotificationCenter::get();
    int heard = 0;
    auto subscription = center.observe("tide", [&] { ++heard; });
    center.post("tide");
    center.post("storm");
    // The center is shared and outlives this test, so the subscription has to end before `heard`
    // does.
    subscription.reset();
    center.post("tide");
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace engine
