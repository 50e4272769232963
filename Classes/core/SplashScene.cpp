#include "Classes/core/SplashScene.h"

#include "Classes/core/GameApp.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace dorvane {
namespace {

constexpr float kSecondsShown = 1;

}  // namespace

SplashScene::SplashScene() {
    addChild(Sprite::fromFile("splash.png"))->setPosition(Director::get().winSize().center());
    leaveTimer_.start(this, kSecondsShown, [this](float dt) { runMain(dt); });
}

Ref<Node> SplashScene::scene() {
    Ref<Node> scene = make<Node>();
    scene->addChild(create());
    return scene;
}

void SplashScene::runMain(float /*dt*/) {
    leaveTimer_.stop();
    if (Ref<Node> home = GameApp::makeHomeScreen()) {
        Director::get().pushScene(std::move(home));
        // Beneath the home screen for good: its picture would only take up memory.
        removeAllChildren();
    }
}

}  // namespace dorvane
