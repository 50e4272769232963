// Asks whether to sell or release the mermaid that was just caught, while a mermaid of its own swims in
// place on the panel. The play scene hears the choice once, when the dialog has shrunk away, so the last
// press before then is the one that counts.
#pragma once

#include "Classes/popups/Ui.h"

namespace dorvane {

class DVNMermaidScene : public Layer {
public:
    static Ref<DVNMermaidScene> create() { return make<DVNMermaidScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNMermaidScene();
    ~DVNMermaidScene() override;

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    void btnSellPress(Object* sender);
    void btnReleasePress(Object* sender);

    PlayDialogOwner* playScene = nullptr;
    // Waits in the paused sea, which owns her. Each press tells her the answer so far, so that a save made
    // while the dialog shrinks takes it as given.
    DVNFishMermaid* caughtFish = nullptr;

private:
    void onEnter() override;
    void onExit() override;
    void addDisplayMermaid();

    Sprite* panel_ = nullptr;
    Ref<DVNFishMermaid> displayMermaid_;
    Timer swimTimer_;
};

}  // namespace dorvane
