// Tells the player how many coins the time away has earned. The screen that opens it has already paid them.
#pragma once

#include "Classes/popups/Ui.h"

namespace dorvane {

class DVNBonusScene : public Layer {
public:
    static Ref<DVNBonusScene> create() { return make<DVNBonusScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNBonusScene();

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    // Also for a dialog that is already open.
    void setAmount(int coins);
    int amount() const { return amount_; }
    void btnClosePress(Object* sender);

    MainMenuDialogOwner* mainMenuScene = nullptr;
    PlayDialogOwner* playScene = nullptr;

private:
    Sprite* panel_ = nullptr;
    Label* lblAmount_ = nullptr;
    int amount_ = 0;
};

}  // namespace dorvane
