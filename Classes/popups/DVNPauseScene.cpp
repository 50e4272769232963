/*
 * Lays out the pause panel and passes its buttons on. Resume and menu end in the same HideScene,
 * after which the play scene gets closePauseScene in both cases; what tells them apart is the flag
 * that the menu button sets beforehand. The four switches act through ui::flipSwitch and leave the
 * dialog open.
 */
#include "Classes/popups/DVNPauseScene.h"

namespace dorvane {

DVNPauseScene::DVNPauseScene() {
    panel_ = ui::addBackdropAndPanel(*this, "pause", "pause_scene_bg");
    addButtons();
    ui::attachBanner(*this);
    ui::showAd("pos_ad_bottom");
}

void DVNPauseScene::addButtons() {
    using ui::Switch;
    const auto resume =
        ui::button("btn_resume", "pause_scene_btn_resume", ui::handler(this, &DVNPauseScene::btnResumePress));
    btnMenu_ =
        ui::button("btn_menu", "pause_scene_btn_menu", ui::handler(this, &DVNPauseScene::btnMenuPress));
    // The switch buttons are kept as members because flipSwitch is handed the button along with
    // the setting it stands for.
    btnMusic_ = ui::switchButton(Switch::Music, "pause_scene_btn_music",
                                 ui::handler(this, &DVNPauseScene::btnMusicPress));
    btnSound_ = ui::switchButton(Switch::Sound, "pause_scene_btn_sound",
                                 ui::handler(this, &DVNPauseScene::btnSoundPress));
    btnVibration_ = ui::switchButton(Switch::Vibration, "pause_scene_btn_vibration",
                                     ui::handler(this, &DVNPauseScene::btnVibrationPress));
    btnEffects_ = ui::switchButton(Switch::Effects, "pause_scene_btn_effects",
                                   ui::handler(this, &DVNPauseScene::btnEffectsPress));
    ui::addMenu(*panel_, {resume, btnMenu_, btnMusic_, btnSound_, btnVibration_, btnEffects_});
}

void DVNPauseScene::PopupScene() {
    ui::show(*panel_);
}

void DVNPauseScene::HideScene() {
    ui::hide(*panel_, [this] { HideSceneFinished(); });
}

void DVNPauseScene::HideSceneFinished() {
    if (playScene) playScene->closePauseScene();
}

void DVNPauseScene::btnResumePress(Object* /*sender*/) {
    // The banner is taken off by the two buttons and not by HideScene, so code that calls
    // HideScene directly has to do this itself.
    ui::detachBanner();
    ui::playClick();
    ui::hideAd();
    HideScene();
}

void DVNPauseScene::btnMenuPress(Object* /*sender*/) {
    ui::detachBanner();
    ui::playClick();
    // The button stays on the panel while that is hiding, and disabling it keeps a second tap from
    // running all this again.
    btnMenu_->setEnabled(false);
    // Set before the hiding starts, so that the flag already stands when closePauseScene is
    // called.
    if (playScene) playScene->setBackToMenu(true);
    HideScene();
}

void DVNPauseScene::btnMusicPress(Object* /*sender*/) {
    ui::flipSwitch(ui::Switch::Music, *btnMusic_);
}

void DVNPauseScene::btnSoundPress(Object* /*sender*/) {
    ui::flipSwitch(ui::Switch::Sound, *btnSound_);
}

void DVNPauseScene::btnVibrationPress(Object* /*sender*/) {
    ui::flipSwitch(ui::Switch::Vibration, *btnVibration_);
}

void DVNPauseScene::btnEffectsPress(Object* /*sender*/) {
    ui::flipSwitch(ui::Switch::Effects, *btnEffects_);
}

}  // namespace dorvane
