#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/OffscreenGl.h"

namespace engine {
namespace {

using testing::ElementsAre;

// One pixel to the unit.
class PixelTest : public EngineTest {
protected:
    PixelTest() {
        director.setSurfaceSize({100, 60});
        director.setRenderer(makeGlRenderer());
    }

    template <class T>
    T* place(const Ref<T>& node) {
        node->setPosition({50, 30});
        return scene->addChild(node);
    }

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

    std::optional<OffscreenGl> gl{std::in_place, 100, 60};
};

TEST_F(PixelTest, ASpriteFlipsAndTurnsClockwiseAboutItsAnchor) {
    Sprite* sprite = place(Sprite::fromFrame("quarters"));
    EXPECT_THAT(quarters(), ElementsAre(kRed, kGreen, kBlue, kWhite));
    sprite->setFlippedY(true);
    EXPECT_THAT(quarters(), ElementsAre(kBlue, kWhite, kRed, kGreen));
    sprite->setFlippedY(false);
    sprite->setAnchor({0, 1});
    sprite->setRotation(90);
    EXPECT_THAT(colorsAt({{45, 25}, {45, 15}, {35, 25}, {55, 25}}), ElementsAre(kRed, kGreen, kBlue, kBlack));
}

TEST_F(PixelTest, WindowsAndTrimmedFramesKeepTheirPlace) {
    Sprite* sprite = place(Sprite::fromFrame("trimmed"));
    EXPECT_THAT(quarters(), ElementsAre(kBlack, kRed, kBlack, kBlack));
    sprite->setFrame(SpriteFrameCache::get().frame("quarters"));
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
    EXPECT_EQ(label->contentSize(), (Size{30, 20}));
    EXPECT_THAT(colorsAt({{40, 35}, {50, 35}, {60, 35}, {37, 25}, {42, 25}, {57, 25}, {62, 25}}),
                ElementsAre(kRed, kBlack, kGreen, kBlack, kRed, kGreen, kBlack));
}

TEST_F(PixelTest, ThePictureSurvivesAPurgeAndAContextLoss) {
    place(Sprite::fromFrame("quarters"))->setRotation(30);
    scene->addChild(make<Label>("rg", "blocks.fnt"));
    ASSERT_NE(quarters().front(), kBlack);
    const auto before = gl->pixels();

    SpriteFrameCache::get().removeAll();
    TextureCache::get().removeAll();
    Director::purgeCachedData();
    gl.emplace(100, 60);
    director.renderer()->contextRecreated();
    director.render();
    EXPECT_TRUE(gl->pixels() == before);
}

}  // namespace
}  // namespace engine
