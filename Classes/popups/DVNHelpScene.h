// The help book of the home screen: six pages, stepped through with two arrows, with a contact button and
// the version. The first page is the panel, and the others are laid over it one at a time.
#pragma once

#include <array>

#include "Classes/popups/Ui.h"

namespace dorvane {

class DVNHelpScene : public Layer {
public:
    static Ref<DVNHelpScene> create() { return make<DVNHelpScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNHelpScene();

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    void btnClosePress(Object* sender);
    void btnCotactUsPress(Object* sender);
    void btnLeftPress(Object* sender);
    void btnRightPress(Object* sender);

    MainMenuDialogOwner* mainMenuScene = nullptr;

private:
    static constexpr int kPageCount = 6;

    Sprite& panel() const { return *pages_.front(); }
    void addPages();
    void addButtons();
    void turnTo(int page);

    ui::ScopedAtlas atlas_{"HelpScene.plist"};
    ui::ScopedAtlas backdropAtlas_{ui::kBackdropAtlas};
    std::array<Sprite*, kPageCount> pages_{};
    int curPage_ = 1;  // counted from 1
    Ref<MenuItem> btnLeft_;
    Ref<MenuItem> btnRight_;
};

}  // namespace dorvane
