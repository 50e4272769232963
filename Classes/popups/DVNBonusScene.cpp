/*
 * Shows a number of coins and closes on OK; setAmount only stores and displays the number and can
 * be called again at any time after construction.
 */
#include "Classes/popups/DVNBonusScene.h"

namespace dorvane {

DVNBonusScene::DVNBonusScene() {
    panel_ = ui::addBackdropAndPanel(*this, "offline", "pos_bouns_layer");
    ui::addMenu(*panel_, {ui::selectableButton("btn_ok", "pos_bouns_btn_ok",
                                               ui::handler(this, &DVNBonusScene::btnClosePress))});
    lblAmount_ = ui::addLabel(*panel_, "", "ArialYellow20.fnt", "pos_bouns_label");
}

void DVNBonusScene::setAmount(int coins) {
    amount_ = coins;
    lblAmount_->setText(std::to_string(coins));
}

void DVNBonusScene::PopupScene() {
    ui::show(*panel_);
}

void DVNBonusScene::HideScene() {
    ui::hide(*panel_, [this] { HideSceneFinished(); });
}

void DVNBonusScene::HideSceneFinished() {
    // Reached through the callback given to ui::hide, so the openers hear of the closing only
    // after the hiding. Whichever of the two is set gets told.
    if (mainMenuScene) mainMenuScene->closeBonusScene();
    if (playScene) playScene->closeBonusScene();
}

void DVNBonusScene::btnClosePress(Object* /*sender*/) {
    ui::playClick();
    HideScene();
}

}  // namespace dorvane
