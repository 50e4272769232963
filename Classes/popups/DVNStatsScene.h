// The player's lifetime statistics, as they stood when the dialog was opened.
#pragma once

#include "Classes/popups/Ui.h"

namespace dorvane {

class DVNStatsScene : public Layer {
public:
    static Ref<DVNStatsScene> create() { return make<DVNStatsScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNStatsScene();

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    void btnClosePress(Object* sender);

    MainMenuDialogOwner* mainMenuScene = nullptr;
    PlayDialogOwner* playScene = nullptr;

private:
    void addFigures();

    ui::ScopedAtlas atlas_{"StatsScene.plist"};
    ui::ScopedAtlas backdropAtlas_{ui::kBackdropAtlas};
    Sprite* panel_ = nullptr;
};

}  // namespace dorvane
