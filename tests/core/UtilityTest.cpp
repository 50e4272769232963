// Tuning rules, vectors, resources by key, the particle pool and the two spare utilities.
#include "Classes/core/Assets.h"
#include "Classes/core/DateTime.h"
#include "Classes/core/LabelImage.h"
#include "Classes/core/MyMath.h"
#include "Classes/core/NumberArray.h"
#include "Classes/core/ParticleManager.h"
#include "Classes/core/ResourceManager.h"
#include "engine/base/Files.h"
#include "tests/support/GameTest.h"

namespace dorvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using UtilityTest = GameTest;

// Each call makes a new texture object, and the pool test below relies on two of them counting as
// different textures although name and size agree.
Ref<Texture> blankTexture() {
    return make<Texture>("blank.png", ImageInfo{80, 40});
}

TEST_F(UtilityTest, TheClockSeedsTheGeneratorAndBoundsComeInEitherOrder) {
    launch();
    // The launch has already seeded the game's generator from the clock. This seeds the C
    // library's with the same value, and the two then run in step: a draw more or less in Config
    // would shift every later comparison.
    srand48(kStartTime);
    for (int draw = 0; draw < 100; ++draw) {
        ASSERT_EQ(Config::nextRandom(), lrand48());
        // The upper bound is left out: 3 + n % 4 gives 3 to 6. Swapped bounds are put in order
        // first, so 7 and -3 give -3 to 6.
        ASSERT_EQ(Config::getRandomNumber(3, 7), 3 + lrand48() % 4);
        ASSERT_EQ(Config::getRandomNumber(7, -3), -3 + lrand48() % 10);
        ASSERT_EQ(Config::getRandomBool(0.5F), lrand48() % 10000 < 5000);
    }
    // Equal bounds leave a range of width zero, which must not reach the modulo.
    EXPECT_EQ(Config::getRandomNumber(5, 5), 5);
}

TEST_F(UtilityTest, LevelsGetDearerAfterTheTenth) {
    // Up to level 10 the price is 100 a level. The dearer ones fit 20 * level * (level + 1): 11 *
    // 12 * 20 = 2640 and 30 * 31 * 20 = 18600. A result too large for an int stops at INT_MAX.
    for (const auto& [level, exp] :
         {std::pair{1, 100}, {10, 1000}, {11, 2640}, {30, 18600}, {INT_MAX, INT_MAX}}) {
        EXPECT_EQ(Config::getLevelUpExp(level), exp);
    }
}

TEST_F(UtilityTest, AnglesKeepTheirOddRanges) {
    // The two differ below and along the positive x axis: straight right is 360 for the first and
    // 0 for the second, and {1, -1} is 315 against -45. Straight down is 270 for both, and a zero
    // vector counts as 90.
    const struct {
        Point vector;
        float origin, included;
    } cases[] = {{{1, 0}, 360, 0}, {{0, 1}, 90, 90},    {{0, -1}, 270, 270},  {{-1, 0}, 180, 180},
                 {{0, 0}, 90, 90}, {{1, -1}, 315, -45}, {{-1, -1}, 225, 225}, {{1, 1}, 45, 45}};
    for (const auto& [vector, origin, included] : cases) {
        EXPECT_NEAR(MyMath::getOriginAngle(vector), origin, 1e-4);
        EXPECT_NEAR(MyMath::getIncludedAngle(vector, {}), included, 1e-4);
    }
    // The angle replaces the vector's own direction and is not added to it: {3, 4} keeps its
    // length 5 and ends up on the x axis.
    EXPECT_EQ(MyMath::getVectorRorateBy({3, 4}, 0), (Point{5, 0}));
    // The tolerance is tight enough to pin the rounding of the conversion to radians, so a more
    // exact pi would fail here.
    EXPECT_NEAR(MyMath::getVectorBySpeedAndAngle(1, 90).x, 7.5e-8, 1e-9);
    EXPECT_NEAR(MyMath::getVectorScaleBy({3, 4}, -2).y, -8, 1e-4);
}

TEST_F(UtilityTest, ADateCarriesOver) {
    std::tm fields = DateTime(localTime(2040, 1, 1)).local;
    // January has 31 days, so day 32 becomes 1 February; tm_mon counts from 0. The expected time
    // is midnight UTC and no longer fits in 32 signed bits.
    fields.tm_mday = 32;
    const DateTime date(fields);
    EXPECT_EQ(date.local.tm_mon, 1);
    EXPECT_EQ(date.local.tm_mday, 1);
    EXPECT_EQ(date.time, 2211667200);
}

TEST_F(UtilityTest, PositionsAreParsedLenientlyAndUnknownKeysReported) {
    const auto plist = [](const std::string& entries) {
        return "<plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
    };
    // A lone number serves for both coordinates, anything after a second comma is dropped, and a
    // part that is no number or is missing reads as 0.
    const std::pair<std::string, Point> cases[] = {{"120,340", {120, 340}},
                                                   {"12.5 , 7,9", {12.5F, 7}},
                                                   {"300", {300, 300}},
                                                   {"abc,5", {0, 5}},
                                                   {"4,", {4, 0}}};
    std::string entries;
    for (const auto& [text, point] : cases)
        entries += format("<key>%s</key><string>%s</string>", text.c_str(), text.c_str());
    directory().write("gameitemposition.plist", plist(entries));
    directory().write("ResourcesMapping.plist", plist("<key>sea_img</key><string>sea.png</string>"));
    files::setDirectories(directory().path(), directory().path());

    for (const auto& [text, point] : cases) EXPECT_EQ(assets::position(text), point) << text;
    const ResourceManager& resources = ResourceManager::defaultResourceManager();
    // With false the name "sea" finds the entry "sea_img"; with true it finds nothing and the
    // answer is null.
    EXPECT_THAT(resources.getTexturePackageName(false, "sea"), testing::Pointee(std::string("sea.png")));
    EXPECT_EQ(resources.getTexturePackageName(true, "sea"), nullptr);

    // Unknown keys still give a sprite, at the origin, with one error for each key in the order of
    // the arguments.
    EXPECT_EQ(assets::sprite("nothing", "nowhere")->position(), Point{});
    EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("nothing"), HasSubstr("nowhere")));
}

TEST_F(UtilityTest, AnimationFramesComeInOrder) {
    // The package is loaded first so that its frames can be found by name.
    ASSERT_TRUE(ResourceManager::getTextureFromPackage("play_coral_1.png", "PlayBg0.plist"));
    std::vector<std::string> names;
    for (const auto& frame : ResourceManager::getAnimationFrames("play_coral", 2, 4).frames)
        names.push_back(frame->name());
    EXPECT_THAT(names, ElementsAre("play_coral_2.png", "play_coral_3.png", "play_coral_4.png"));
    // Both ends of the range count, and a start past the end gives no frames.
    EXPECT_TRUE(ResourceManager::getAnimationFrames("play_coral", 3, 2).frames.empty());
}

TEST_F(UtilityTest, ABurstRunsForItsTicksAndItsEmitterIsUsedAgain) {
    Node parent;
    ParticleManager pool;
    const ParticleSettings burst{.texture = blankTexture(), .totalParticles = 100, .additive = true};
    pool.playParticleSystem(burst, 30, parent, 5);
    // This refers to the unit itself and not to its slot in the list, so it stays good when the
    // pool grows below.
    const PsmUnit& unit = *pool.units().front();
    EXPECT_EQ(unit.system().settings().totalParticles, 70);
    EXPECT_FALSE(unit.system().settings().additive);

    // The burst still emits after 30 updates, and the next one stops it.
    for (int tick = 0; tick < 30; ++tick) pool.update(kStepSeconds);
    EXPECT_TRUE(unit.system().isEmitting());
    pool.update(kStepSeconds);
    EXPECT_FALSE(unit.system().isEmitting());

    pool.playParticleSystem(burst, 30, parent, 6);
    EXPECT_TRUE(unit.isStopped()) << "it is at another z-order";
    // The z-order matches again, so the stopped emitter is restarted and the parent keeps two
    // children.
    pool.playParticleSystem(burst, 30, parent, 5);
    EXPECT_FALSE(unit.isStopped());
    EXPECT_EQ(parent.children().size(), 2U);
    pool.removeAllParticleSystem();
    EXPECT_TRUE(parent.children().empty());
}

TEST_F(UtilityTest, AFullPoolStealsTheBurstNearestItsEndAndGrowsOnlyForANewTexture) {
    ParticleManager pool(3);
    Node parent;
    Node other;
    const ParticleSettings burst{.texture = blankTexture()};
    for (const std::uint16_t ticks : {30, 10, 10}) pool.playParticleSystem(burst, ticks, parent, 0);

    // All three are busy and the pool is at its limit. Two have 10 ticks left, and the earlier of
    // them is taken, then moved to the new parent, z-order and duration.
    pool.playParticleSystem(burst, 50, other, 7);
    ASSERT_EQ(pool.units().size(), 3U);
    EXPECT_EQ(pool.units()[1]->system().parent(), &other);
    EXPECT_EQ(pool.units()[1]->system().zOrder(), 7);
    EXPECT_EQ(pool.units()[1]->ticksLeft(), 50);

    // No emitter has this texture, so none can be taken over and the pool goes past its limit of
    // 3.
    const ParticleSettings anotherKind{.texture = blankTexture()};
    pool.playParticleSystem(anotherKind, 50, parent, 0);
    EXPECT_EQ(pool.units().size(), 4U);
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyser cannot follow a reference count

TEST_F(UtilityTest, AnImageLabelCutsItsCharactersFromTheGrid) {
    LabelImage label;
    ASSERT_TRUE(label.initWithString("36", blankTexture(), 10, 10, '0'));
    DrawList list;
    list.reset({100, 100});
    label.visit(list, {});
    ASSERT_EQ(list.quads().size(), 2U);
    // Four cells to a row, so 3 ends the first row and 6 lies in the second.
    const auto middle = [](const Quad& quad) { return (quad[0].uv + quad[2].uv) * 0.5F; };
    // Cells are counted from '0': 3 is column 3 of row 0, with its middle at 3.5 / 4 and 0.5 / 2;
    // 6 is column 2 of row 1, at 2.5 / 4 and 1.5 / 2.
    EXPECT_EQ(middle(list.quads()[0]), (Point{0.875F, 0.25F}));
    EXPECT_EQ(middle(list.quads()[1]), (Point{0.625F, 0.75F}));

    EXPECT_FALSE(label.initWithString("1", nullptr, 10, 10, '0'));
    EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("function:initNodeWithTileTexture")));
}

TEST_F(UtilityTest, ANumberListEndsAtTheFirstLaterZero) {
    // The first value is kept even when it is 0; the next 0 ends the list and is not stored, so 9
    // is left out.
    const Ref<NumberArray> list = NumberArray::create(0, 3, 0, 9);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->intWithIndex(1), 3);
    // Index 2 is one past the end, which answers -43 instead of failing.
    EXPECT_EQ(list->intWithIndex(2), -43);
    EXPECT_TRUE(list->containsInt(0));
    EXPECT_FALSE(list->containsInt(9));
}

}  // namespace
}  // namespace dorvane::test
