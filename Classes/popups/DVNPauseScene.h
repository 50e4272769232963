// Stands over the paused game and offers to resume, to go back to the home screen, and the four switches.
#pragma once

#include "Classes/popups/Ui.h"

namespace dorvane {

class DVNPauseScene : public Layer {
public:
    static Ref<DVNPauseScene> create() { return make<DVNPauseScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNPauseScene();

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    void btnResumePress(Object* sender);
    void btnMenuPress(Object* sender);
    void btnMusicPress(Object* sender);
    void btnSoundPress(Object* sender);
    void btnVibrationPress(Object* sender);
    void btnEffectsPress(Object* sender);

    PlayDialogOwner* playScene = nullptr;

private:
    void addButtons();

    Sprite* panel_ = nullptr;
    Ref<MenuItem> btnMenu_;
    Ref<MenuItem> btnMusic_;
    Ref<MenuItem> btnSound_;
    Ref<MenuItem> btnVibration_;
    Ref<MenuItem> btnEffects_;
};

}  // namespace dorvane
