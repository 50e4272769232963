// The daily prize wheel. One press draws a prize and spins the wheel until that prize is at the top; its
// picture then glides to the centre and is paid as coins or energy, or opens an offer in the shop. Everything
// but the backdrop sits in a container at the centre of the screen and is placed from there.
#pragma once

#include <optional>
#include <vector>

#include "Classes/core/DateTime.h"
#include "Classes/popups/TurntableItem.h"
#include "Classes/popups/Ui.h"
#include "Classes/popups/WheelSpin.h"

namespace dorvane {

class DVNTurntableScene : public Layer {
public:
    static Ref<DVNTurntableScene> create() { return make<DVNTurntableScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNTurntableScene();

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    // The go button.
    void btnOKPress(Object* sender);
    void btnGoToShopPress(Object* sender);
    void btnNoThanksPress(Object* sender);

    // What the go button has drawn; null before.
    const TurntableItem* prize() const { return chosenItem_; }

    PlayDialogOwner* playScene = nullptr;

private:
    void onExit() override;
    void initTurntableItem();
    void stepSpin();
    void liftPrize();
    void GetRewards();
    void useUpTheDay() const;
    void flyPrizeTo(std::string_view positionKey, void (DVNTurntableScene::*pay)());
    void AddGold();
    void AddEnergy();
    void GoToShop();

    ui::ScopedAtlas atlas_{"TurntableScene.plist"};
    std::optional<ui::ScopedAtlas> offerAtlas_;
    Layer* turntableLayer_ = nullptr;
    Sprite* turntableSprite_ = nullptr;
    Sprite* pointerSprite_ = nullptr;
    Menu* goMenu_ = nullptr;
    Ref<MenuItem> goItem_;
    std::vector<Ref<TurntableItem>> itemArray_;
    TurntableItem* chosenItem_ = nullptr;
    std::optional<WheelSpin> spin_;
    Timer spinTimer_;
    TimeStamp wonAt_ = 0;  // when the prize reached the centre
    bool offerTaken_ = false;
};

}  // namespace dorvane
