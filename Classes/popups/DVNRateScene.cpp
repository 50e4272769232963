/*
 * Puts a rating request with two buttons on a panel; both close it through HideScene, and the home
 * screen is told once the hiding is over.
 */
#include "Classes/popups/DVNRateScene.h"

#include "Classes/core/GameApp.h"

namespace dorvane {

DVNRateScene::DVNRateScene() {
    panel_ = ui::addBackdropAndPanel(*this, "bg_rate_normal", "pos_rate_layer");
    ui::addMenu(*panel_, {ui::selectableButton("btn_cancel", "pos_rate_btn_cancel",
                                               ui::handler(this, &DVNRateScene::btnCancelPress)),
                          ui::selectableButton("btn_ok", "pos_rate_btn_ok",
                                               ui::handler(this, &DVNRateScene::btnOkPress))});
}

void DVNRateScene::PopupScene() {
    ui::show(*panel_);
}

void DVNRateScene::HideScene() {
    ui::hide(*panel_, [this] { HideSceneFinished(); });
}

void DVNRateScene::HideSceneFinished() {
    if (mainMenuScene) mainMenuScene->closeRateScene();
}

void DVNRateScene::btnOkPress(Object* /*sender*/) {
    GameApp& app = GameApp::shared();
    // Only this button sets the flag, and it does so before the store page opens, so the answer is
    // noted even if the player does not come back to the dialog.
    app.states().setRateIsShow(true);
    ui::playClick();
    app.openRateUS();
    HideScene();
}

void DVNRateScene::btnCancelPress(Object* /*sender*/) {
    ui::playClick();
    HideScene();
}

}  // namespace dorvane
