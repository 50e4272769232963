/*
 * Changes the sea's pictures in place while its movement goes on. A change of sea drops the old
 * decorations, exchanges the atlas, refits the background and water sheets and, where the table
 * asks for it, builds a new decoration layer with plants and shells. The water's drift is a chain
 * of moves, each starting the next; it begins when the water sheet is first made and carries on
 * through later changes of sea.
 */
#include "Classes/playfield/SeaScenery.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "Classes/core/Assets.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/ResourceManager.h"
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/Effects.h"

namespace dorvane {
namespace {

struct Sea {
    std::string_view atlas;
    std::string_view backgroundKey;
    std::string_view waterKey;
    bool decorated;
};

// The scene type is the index here, so the rows must keep the order of GAME_SCENE_TYPE.
constexpr std::array<Sea, kSeaCount> kSeas{{
    {"PlayBg0.plist", "play_bg_normal_0", "play_water0", true},
    {"PlayBg1.plist", "play_bg_normal_1", "play_water1", false},
    {"PlayBg2.plist", "play_bg_normal_2", "play_water2", false},
}};

constexpr int kWeedFrames = 6;
constexpr int kCoralFrames = 4;
constexpr float kCoralSecondsPerFrame = 0.5F;

// Each weed sways at a pace of its own.
float randomWeedSecondsPerFrame() {
    // The upper bound is exclusive, so a frame lasts from 0.25 to 0.44 seconds.
    return static_cast<float>(Config::getRandomNumber(25, 45)) / 100;
}

Point screenCentre() {
    return assets::position("common_screen_center");
}

}  // namespace

struct SeaScenery::ObjectPositions {
    std::vector<Point> plants;
    std::vector<Point> shells;
    std::vector<Point> corals;
};

SeaScenery::SeaScenery(Node& screen)
    : screen_(screen), waterMoveRangeX_(GameApp::shared().config().getBgWaterMoveRangeX()) {}

void SeaScenery::setGameScene(GAME_SCENE_TYPE type, const AddShell& addShell) {
    const Sea& sea = kSeas[type >= 0 && type < kSeaCount ? type : GAME_SCENE_0];
    decoration_.reset();

    // Loads are counted, so this leaves the atlas in place when the sea is the same one again.
    SpriteFrameCache::get().addAtlas(sea.atlas);
    const std::string_view previous = std::exchange(atlas_, sea.atlas);
    if (!previous.empty()) SpriteFrameCache::get().removeAtlas(previous);

    showSheet(background_, sea.backgroundKey, ZOrder::Background);
    if (sea.decorated) decorate(addShell);

    // Asked before showSheet() makes the water. A second chain of moves on a sheet that is already
    // drifting would pull against the first.
    const bool isDrifting = static_cast<bool>(water_);
    showSheet(water_, sea.waterKey, ZOrder::Water);
    if (!isDrifting) waterLayerMoveAction();
}

void SeaScenery::showSheet(Placed<Sprite>& sheet, std::string_view frameKey, int zOrder) {
    if (sheet) {
        // Only the picture changes, so the sheet keeps its position and its running moves.
        sheet->setFrame(assets::frame(frameKey));
    } else {
        sheet.place(assets::sprite(frameKey), screen_, zOrder).setPosition(screenCentre());
    }
}

SeaScenery::ObjectPositions SeaScenery::InitGameObjPosList() {
    return {.plants = {assets::position("scene0_plant0"), assets::position("scene0_plant1")},
            .shells = {assets::position("scene0_shell0"), assets::position("scene0_shell1")},
            .corals = {assets::position("scene0_coral0")}};
}

void SeaScenery::decorate(const AddShell& addShell) {
    const ObjectPositions positions = InitGameObjPosList();
    decoration_.place(make<Layer>(), screen_, ZOrder::Decoration);

    for (Point at : positions.plants)
        addPlant("play_waterweeds", kWeedFrames, randomWeedSecondsPerFrame(), at);
    for (Point at : positions.shells) addShell(at, *decoration_);
    for (Point at : positions.corals) addPlant("play_coral", kCoralFrames, kCoralSecondsPerFrame, at);
}

void SeaScenery::addPlant(std::string_view frameKey, int frames, float secondsPerFrame, Point position) {
    const Ref<Sprite> plant = Sprite::fromFrame(ResourceManager::getAnimationFrameName(frameKey, 1));
    plant->setAnchor({0, 1});
    plant->setPosition(position);
    plant->runAction(action::repeatForever(animateFrames(frameKey, frames, secondsPerFrame)));
    decoration_->addChild(plant, ZOrder::Decoration);
}

void SeaScenery::waterLayerMoveAction() {
    const Point target = screenCentre() + Point{waterMoveRangeX_, 0};
    // The time follows from the distance, which keeps the pace even although the first swing is
    // half as long as the rest. With a range of 30 and a speed of 10, the move from the centre to
    // +30 takes 3 seconds and the next, to -30, takes 6.
    const float seconds =
        std::abs(target.x - water_->position().x) / GameApp::shared().config().getBgWaterMoveSpeedX();
    waterMoveRangeX_ = -waterMoveRangeX_;
    water_->runAction(
        action::sequence(action::moveTo(seconds, target), action::call([this] { waterLayerMoveAction(); })));
}

void SeaScenery::setPaused(bool paused) {
    const auto apply = paused ? &Node::pause : &Node::resume;
    if (water_) std::invoke(apply, *water_);
    if (!decoration_) return;
    // The plants' animations run on the children and not on the layer, so each child is paused
    // itself. Children added later are not held until this is called again.
    for (const Ref<Node>& child : decoration_->children()) std::invoke(apply, *child);
}

}  // namespace dorvane
