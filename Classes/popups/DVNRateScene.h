// Asks the player to rate the game. OK opens the store page and ends the asking for good; Cancel only puts
// it off.
#pragma once

#include "Classes/popups/Ui.h"

namespace dorvane {

class DVNRateScene : public Layer {
public:
    static Ref<DVNRateScene> create() { return make<DVNRateScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNRateScene();

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    void btnOkPress(Object* sender);
    void btnCancelPress(Object* sender);

    MainMenuDialogOwner* mainMenuScene = nullptr;

private:
    ui::ScopedAtlas atlas_{"RateScene.plist"};
    ui::ScopedAtlas backdropAtlas_{ui::kBackdropAtlas};
    Sprite* panel_ = nullptr;
};

}  // namespace dorvane
