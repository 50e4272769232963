/*
 * Shows a panel with the picture of one cannon and an OK button, and tells the play scene when it
 * has been dismissed. The caller sets the level once after construction and then pops the dialog
 * up.
 */
#include "Classes/popups/DVNUnlockScene.h"

#include "Classes/core/Assets.h"

namespace dorvane {
namespace {

// Any level other than 8 or 9 gets the picture for level 10.
std::string_view cannonKey(int level) {
    switch (level) {
        case 8:
            return "unlock_level8";
        case 9:
            return "unlock_level9";
        default:
            return "unlock_level10";
    }
}

}  // namespace

DVNUnlockScene::DVNUnlockScene() {
    panel_ = ui::addBackdropAndPanel(*this, "unlock_bg", ui::kScreenCenter);
    ui::addMenu(*panel_, {ui::button("unlock_btn_ok", "unlock_scene_ok",
                                     ui::handler(this, &DVNUnlockScene::btnOKPress))});
    ui::attachBanner(*this);
    ui::showAd("pos_ad_top");
}

// Adds a sprite per call and does not remove an earlier one.
void DVNUnlockScene::setUnlockLevel(int level) {
    panel_->addChild(assets::sprite(cannonKey(level), "unlock_scene_gun"));
}

void DVNUnlockScene::PopupScene() {
    ui::show(*panel_);
}

void DVNUnlockScene::HideScene() {
    // Frees the shared banner for its next carrier before the panel shrinks.
    ui::detachBanner();
    ui::hide(*panel_, [this] { HideSceneFinished(); });
}

void DVNUnlockScene::HideSceneFinished() {
    if (playScene) playScene->closeUnlockScene();
}

void DVNUnlockScene::btnOKPress(Object* /*sender*/) {
    ui::playClick();
    ui::hideAd();
    HideScene();
}

}  // namespace dorvane
