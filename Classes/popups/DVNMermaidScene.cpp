/*
 * Offers two buttons and passes the choice to the play scene. A press goes through answer, which
 * stores the choice in the caught fish and starts the hiding; HideSceneFinished then reads it back
 * from the fish, as the dialog keeps no copy. Apart from that, a timer moves the mermaid on
 * display for as long as the layer is on stage.
 */
#include "Classes/popups/DVNMermaidScene.h"

#include "Classes/core/Assets.h"
#include "Classes/playfield/FishKinds.h"

namespace dorvane {
namespace {

constexpr int kDisplayMermaidZ = ZOrder::Dialog + 1;

void answer(DVNMermaidScene& dialog, DVNFishMermaid::Answer answer) {
    // Without a caught fish the dialog still closes, but HideSceneFinished then has nothing to
    // report.
    if (dialog.caughtFish) dialog.caughtFish->setAnswer(answer);
    dialog.HideScene();
}

}  // namespace

DVNMermaidScene::DVNMermaidScene() {
    panel_ = ui::addBackdropAndPanel(*this, "mermaid", ui::kScreenCenter);
    ui::addMenu(*panel_, {ui::button("btn_release", "mermaid_scene_release",
                                     ui::handler(this, &DVNMermaidScene::btnReleasePress)),
                          ui::button("btn_sell", "mermaid_scene_sell",
                                     ui::handler(this, &DVNMermaidScene::btnSellPress))});
    addDisplayMermaid();
    ui::hideAd("pos_ad_top");
    ui::attachBanner(*this);
}

DVNMermaidScene::~DVNMermaidScene() = default;

// She has no path, so she swims on the spot.
void DVNMermaidScene::addDisplayMermaid() {
    displayMermaid_ = make<DVNFishMermaid>(*panel_, kDisplayMermaidZ);
    displayMermaid_->sprite().setPosition(assets::position("mermaid_scene_viewfish2"));
    displayMermaid_->sprite().setRotation(0);
    displayMermaid_->ChangeState(FISH_STATE_SWIM);
}

void DVNMermaidScene::onEnter() {
    // The callback uses displayMermaid_ unchecked, which holds because the constructor has made
    // her before the layer can enter.
    swimTimer_.start(this, kStepSeconds, [this](float dt) { displayMermaid_->update(dt); });
}

void DVNMermaidScene::onExit() {
    swimTimer_.stop();
}

void DVNMermaidScene::PopupScene() {
    ui::show(*panel_);
}

void DVNMermaidScene::HideScene() {
    ui::detachBanner();
    ui::hide(*panel_, [this] { HideSceneFinished(); });
}

void DVNMermaidScene::HideSceneFinished() {
    if (!playScene || !caughtFish) return;
    // Everything other than Sell counts as a release, so a fish that was given no answer is let
    // go.
    if (caughtFish->answer() == DVNFishMermaid::Answer::Sell) {
        playScene->sellMermaidFish(caughtFish);
    } else {
        playScene->releaseMermaidFish(caughtFish);
    }
}

void DVNMermaidScene::btnSellPress(Object* /*sender*/) {
    ui::playClick();
    answer(*this, DVNFishMermaid::Answer::Sell);
}

// No click: the sound of a release is the mermaid's own, when she swims off.
void DVNMermaidScene::btnReleasePress(Object* /*sender*/) {
    answer(*this, DVNFishMermaid::Answer::Release);
}

}  // namespace dorvane
