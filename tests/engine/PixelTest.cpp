/*
 * Draws small scenes into an offscreen GL context of 100 by 60 pixels and compares pixels read
 * back with the colours that must be there. A test puts nodes on the fixture's scene, and
 * `quarters` or `colorsAt` then renders a frame and samples it. Some tests also swap files, empty
 * the caches or replace the context between frames, to see what the nodes still draw. The
 * glTexImage2D at the end takes the place of the driver's for the whole program and reads
 * `deviceLargestSide` on each call.
 */
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <chrono>
#include <thread>

#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/OffscreenGl.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Like a small phone's, when set: a picture larger than this on a side is refused.
int deviceLargestSide = 0;

// The textures that the current context holds.
int liveTextures() {
    // GL has no call that lists textures, so names 1 to 255 are probed one by one. A generated
    // name counts only once it has been bound, and a name above 255 would go uncounted.
    int count = 0;
    for (GLuint name = 1; name < 256; ++name) count += glIsTexture(name) == GL_TRUE ? 1 : 0;
    return count;
}

// One pixel to the unit.
class PixelTest : public EngineTest {
protected:
    // The renderer is made with a context already current: members such as `gl` are initialized
    // before this body runs.
    PixelTest() {
        director.setSurfaceSize({100, 60});
        director.setRenderer(makeGlRenderer());
    }

    // Puts the node's anchor at the middle of the screen. The scene holds the node from then on,
    // so the returned pointer stays good until the node is removed.
    template <class T>
    T* place(const Ref<T>& node) {
        node->setPosition({50, 30});
        return scene->addChild(node);
    }

    // Renders a new frame on each call. Rows count from the bottom, so (45, 35) is pixel 35 * 100
    // + 45 = 3545 and lies above the middle.
    std::vector<Color> colorsAt(const std::vector<std::pair<int, int>>& places) {
        director.render();
        const auto pixels = gl->pixels();
        std::vector<Color> colors;
        colors.reserve(places.size());
        for (const auto& [x, y] : places) colors.push_back(pixels[y * 100 + x]);
        return colors;
    }

    // The four quarters around the middle of the screen, in reading order.
    std::vector<Color> quarters() { return colorsAt({{45, 35}, {55, 35}, {45, 25}, {55, 25}}); }

    // Optional so that a test can lose the context: `emplace` destroys the old one before it makes
    // the next.
    std::optional<OffscreenGl> gl{std::in_place, 100, 60};
};

TEST_F(PixelTest, ASpriteFlipsAndTurnsClockwiseAboutItsAnchor) {
    Sprite* sprite = place(Sprite::fromFrame("quarters"));
    EXPECT_THAT(quarters(), ElementsAre(kRed, kGreen, kBlue, kWhite));
    sprite->setFlippedY(true);
    EXPECT_THAT(quarters(), ElementsAre(kBlue, kWhite, kRed, kGreen));
    sprite->setFlippedY(false);
    // With its top left corner pinned at (50, 30), the 20 by 20 picture would cover x 50 to 70 and
    // y 10 to 30. A clockwise quarter turn swings it to x 30 to 50: red stays next to the anchor,
    // green goes below it, blue to its left, and (55, 25) is left bare.
    sprite->setAnchor({0, 1});
    sprite->setRotation(90);
    EXPECT_THAT(colorsAt({{45, 25}, {45, 15}, {35, 25}, {55, 25}}), ElementsAre(kRed, kGreen, kBlue, kBlack));
}

TEST_F(PixelTest, WindowsAndTrimmedFramesKeepTheirPlace) {
    Sprite* sprite = place(Sprite::fromFrame("trimmed"));
    EXPECT_THAT(quarters(), ElementsAre(kBlack, kRed, kBlack, kBlack));
    sprite->setFrame(SpriteFrameCache::get().frame("quarters"));
    // The window takes the right half of the picture, five units of green above five of white. The
    // samples at y 37 and x 43 fall outside it and must stay black.
    sprite->setWindow({10, 5, 10, 10});
    EXPECT_THAT(colorsAt({{50, 32}, {50, 27}, {50, 37}, {43, 32}}),
                ElementsAre(kGreen, kWhite, kBlack, kBlack));
}

TEST_F(PixelTest, AlphaAndTintBlendPremultiplied) {
    writePng("veil.png", 1, {{255, 255, 255, 128}});
    place(Sprite::fromFrame("quarters"));
    Sprite* veil = place(Sprite::fromFile("veil.png"));
    veil->setScale(40);
    veil->setColor(kGreen);
    veil->setOpacity(128);
    // The veil's alpha is 128/255 * 128/255, about 0.25. Red keeps 255 * 0.75 = 191 and the green
    // tint adds 255 * 0.25 = 64. Tinting the colour without scaling it by the alpha would give far
    // more green.
    const Color overRed = quarters().front();
    EXPECT_NEAR(overRed.r, 191, 2);
    EXPECT_NEAR(overRed.g, 64, 2);
    EXPECT_EQ(overRed.b, 0);
}

TEST_F(PixelTest, ProgressShowsItsShare) {
    using Fill = ProgressBar::Fill;
    struct Case {
        Fill fill;
        float percentage;
        std::vector<Color> quarters;
    };
    // The round fills start at the top, and the sampled points lie roughly 45, 135, 225 and 315
    // degrees along the sweep. Clockwise 20 percent is 72 degrees and reaches only the first, top
    // right. Counterclockwise 80 percent is 288 degrees and misses only the last, again top right.
    // A share of 250 shows the same as a full one.
    for (const Case& row : std::vector<Case>{{Fill::FromLeft, 50, {kRed, kBlack, kBlue, kBlack}},
                                             {Fill::FromBottom, 50, {kBlack, kBlack, kBlue, kWhite}},
                                             {Fill::Clockwise, 20, {kBlack, kGreen, kBlack, kBlack}},
                                             {Fill::CounterClockwise, 0, {kBlack, kBlack, kBlack, kBlack}},
                                             {Fill::CounterClockwise, 80, {kRed, kBlack, kBlue, kWhite}},
                                             {Fill::CounterClockwise, 99, {kRed, kGreen, kBlue, kWhite}},
                                             {Fill::CounterClockwise, 250, {kRed, kGreen, kBlue, kWhite}}}) {
        scene->removeAllChildren();
        place(make<ProgressBar>(SpriteFrameCache::get().frame("quarters"), row.fill))
            ->setPercentage(row.percentage);
        EXPECT_EQ(quarters(), row.quarters) << static_cast<int>(row.fill) << " at " << row.percentage;
    }
}

TEST_F(PixelTest, ALabelWrapsAtSpacesAndCentresItsLines) {
    Label* label = place(make<Label>("r g rg", "blocks.fnt"));
    label->setLineWidth(45);
    label->setAlignment(TextAlign::Center);
    // Each character is 10 wide, so the whole text needs 60 and breaks after "r g". The size is
    // that of the widest line, 30, not the 45 allowed. The second line, 20 wide, is centred over x
    // 40 to 60, which leaves 37 and 62 black.
    EXPECT_EQ(label->contentSize(), (Size{30, 20}));
    EXPECT_THAT(colorsAt({{40, 35}, {50, 35}, {60, 35}, {37, 25}, {42, 25}, {57, 25}, {62, 25}}),
                ElementsAre(kRed, kBlack, kGreen, kBlack, kRed, kGreen, kBlack));
}

TEST_F(PixelTest, AdditiveParticlesBrightenWhatLiesBeneath) {
    writePng("glow.png", 1, {kGreen});
    place(Sprite::fromFrame("quarters"));
    auto* glow = scene->addChild(make<ParticleSystem>());
    for (const bool additive : {true, false}) {
        glow->restart({.texture = TextureCache::get().load("glow.png"),
                       .totalParticles = 1,
                       .duration = 1,
                       .emissionRate = 60,
                       .position = {{50, 30}, {}},
                       .life = {10, 0},
                       .startSize = {40, 0},
                       .endSize = {40, 0},
                       .additive = additive});
        step();
        // Added to green, red turns yellow and blue turns cyan, while green and white are already
        // full in that channel. Without adding, the opaque particle, 40 wide, covers all four
        // points.
        EXPECT_THAT(quarters(), additive ? ElementsAre(Color{255, 255, 0}, kGreen, Color{0, 255, 255}, kWhite)
                                         : ElementsAre(kGreen, kGreen, kGreen, kGreen));
    }
}

TEST_F(PixelTest, ALiveContextKeepsItsTexturesThroughSurfaceReportsAndLetsGoOfTheDead) {
    writePng("veil.png", 1, {kGreen});
    place(Sprite::fromFrame("quarters"));
    Sprite* veil = place(Sprite::fromFile("veil.png"));
    director.render();
    const int held = liveTextures();
    for (int report = 0; report < 5; ++report) {
        EXPECT_FALSE(director.recoverLostContext());
        director.render();
    }
    // Five reports on a living context must neither upload a picture again nor drop one.
    EXPECT_EQ(liveTextures(), held);

    veil->removeFromParent();
    Director::purgeCachedData();
    director.render();
    // Just the veil's texture goes; the picture still on the scene keeps its own through the
    // purge.
    EXPECT_EQ(liveTextures(), held - 1);
}

TEST_F(PixelTest, APictureThatTheDeviceRefusesIsOneErrorAndHidesNothing) {
    deviceLargestSide = 32;
    writePng("veil.png", 1, {kGreen});
    place(Sprite::fromFile("veil.png"))->setScale(40);
    place(Sprite::fromFrame("quarters"));
    // The refused picture lies above the green one, so anything drawn in its place would show.
    // Three frames must still give a single error.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(quarters().front(), kGreen);
    EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("refuses the picture " + path("quarters.png"))));
}

// A dialog that never shows costs no decoded pixels: its picture is read only when it is first drawn.
TEST_F(PixelTest, APictureThatWaitsToBeDrawnIsDecodedOnlyThen) {
    SpriteFrameCache::get().removeAll();
    TextureCache::get().removeAll();
    SpriteFrameCache::get().addAtlas("A.plist", Decode::WhenDrawn);
    // Long enough for a decode ahead to be done with the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Replaces the file after the atlas was added. Pixels decoded any earlier would still show the
    // four old colours.
    writePng("quarters.png", 40, std::vector(std::size_t{40} * 40, kGreen));

    place(Sprite::fromFrame("quarters"));
    EXPECT_THAT(quarters(), ElementsAre(kGreen, kGreen, kGreen, kGreen));
}

TEST_F(PixelTest, ThePictureSurvivesAPurgeAndAContextLoss) {
    place(Sprite::fromFrame("quarters"))->setRotation(30);
    scene->addChild(make<Label>("rg", "blocks.fnt"));
    // Rules out a blank screen, which would make the comparison at the end pass without proving
    // anything.
    ASSERT_NE(quarters().front(), kBlack);
    const auto before = gl->pixels();

    SpriteFrameCache::get().removeAll();
    TextureCache::get().removeAll();
    Director::purgeCachedData();
    gl.emplace(100, 60);
    // The new context hands out the old names again, and something has taken them.
    std::array<GLuint, 8> names{};
    glGenTextures(names.size(), names.data());
    for (const GLuint name : names) glBindTexture(GL_TEXTURE_2D, name);
    EXPECT_TRUE(director.recoverLostContext());
    director.render();
    // Compares all 6000 pixels exactly. EXPECT_TRUE keeps a failure from printing them.
    EXPECT_TRUE(gl->pixels() == before);
}

}  // namespace
}  // namespace engine

// Stands in for the driver's own, to play a device that takes only small pictures.
extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels) {
    // RTLD_NEXT skips this definition and finds the next one, the driver's. It is looked up once,
    // on the first upload.
    static auto* const driver = reinterpret_cast<decltype(&glTexImage2D)>(dlsym(RTLD_NEXT, "glTexImage2D"));
    const int largest = engine::deviceLargestSide;
    // Zero means no limit. A negative width makes the driver itself raise GL_INVALID_VALUE and
    // store no picture, so the caller meets a genuine GL error.
    const bool refused = largest > 0 && (width > largest || height > largest);
    driver(target, level, internalformat, refused ? -1 : width, height, border, format, type, pixels);
}
