/*
 * Steps through page sheets that are all loaded at the start. Page 1 is the panel that PopupScene
 * and HideScene act on, and the other sheets, the buttons and the version label hang on it. Both
 * arrows go through turnTo, the one place that changes the page, the visible sheet and the arrows
 * together.
 */
#include "Classes/popups/DVNHelpScene.h"

#include <algorithm>

#include "Classes/core/Assets.h"
#include "Classes/core/GameApp.h"

namespace dorvane {

DVNHelpScene::DVNHelpScene() {
    // Has to come first: panel() dereferences the first entry of pages_, which is null until then.
    addPages();
    addButtons();
    ui::addLabel(panel(), "VERSION:" + GameApp::shared().getCurrentAppVersion(), "Cambria12.fnt",
                 "pos_help_scene_btn_version", ui::kLeftAligned);
    turnTo(1);
}

void DVNHelpScene::addPages() {
    pages_[0] = ui::addBackdropAndPanel(*this, "help1", "pos_stats_screen");
    // Pages count from 1 and the array from 0, so page 2 is kept in pages_[1].
    for (int page = 2; page <= kPageCount; ++page) {
        Sprite* sheet = panel().addChild(assets::sprite("help" + std::to_string(page)));
        sheet->setAnchor(ui::kBottomLeft);
        pages_[page - 1] = sheet;
    }
}

void DVNHelpScene::addButtons() {
    const auto close =
        ui::button("btn_close", "pos_help_scene_btn_close", ui::handler(this, &DVNHelpScene::btnClosePress));
    const auto contact = ui::button("btn_contactus", "pos_help_scene_btn_concant",
                                    ui::handler(this, &DVNHelpScene::btnCotactUsPress));
    btnLeft_ =
        ui::button("btn_left", "pos_help_scene_btn_left", ui::handler(this, &DVNHelpScene::btnLeftPress));
    btnRight_ =
        ui::button("btn_right", "pos_help_scene_btn_right", ui::handler(this, &DVNHelpScene::btnRightPress));
    ui::addMenu(panel(), {close, contact, btnLeft_, btnRight_});
}

void DVNHelpScene::turnTo(int page) {
    // A step past either end stays there: 0 becomes 1, and 7 becomes 6.
    curPage_ = std::clamp(page, 1, kPageCount);
    // Starts at 2 because page 1 is the panel, and hiding that would hide the buttons with it. On
    // page 1 all the other sheets are hidden.
    for (int sheet = 2; sheet <= kPageCount; ++sheet) pages_[sheet - 1]->setVisible(sheet == curPage_);
    btnLeft_->setVisible(curPage_ > 1);
    btnRight_->setVisible(curPage_ < kPageCount);
}

void DVNHelpScene::PopupScene() {
    ui::show(panel());
}

void DVNHelpScene::HideScene() {
    ui::hide(panel(), [this] { HideSceneFinished(); });
}

void DVNHelpScene::HideSceneFinished() {
    if (mainMenuScene) mainMenuScene->closeHelpScene();
}

void DVNHelpScene::btnClosePress(Object* /*sender*/) {
    ui::playClick();
    HideScene();
}

void DVNHelpScene::btnCotactUsPress(Object* /*sender*/) {
    ui::playClick();
    GameApp::shared().contactUs();
}

void DVNHelpScene::btnLeftPress(Object* /*sender*/) {
    ui::playClick();
    turnTo(curPage_ - 1);
}

void DVNHelpScene::btnRightPress(Object* /*sender*/) {
    ui::playClick();
    turnTo(curPage_ + 1);
}

}  // namespace dorvane
