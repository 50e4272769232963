// Shows the cannon that a level-up has just unlocked. The unlocking itself is the play scene's.
#pragma once

#include "Classes/popups/Ui.h"

namespace dorvane {

class DVNUnlockScene : public Layer {
public:
    static Ref<DVNUnlockScene> create() { return make<DVNUnlockScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNUnlockScene();

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    // Puts the picture of cannon 8, 9 or 10 on the panel.
    void setUnlockLevel(int level);
    void btnOKPress(Object* sender);

    PlayDialogOwner* playScene = nullptr;

private:
    Sprite* panel_ = nullptr;
};

}  // namespace dorvane
