// The ten achievements as badges, on two pages of six slots. A tap on a badge opens a speech bubble that
// describes it. Unlike the other dialogs it comes and goes at once.
#pragma once

#include <array>
#include <span>

#include "Classes/core/AchievementManager.h"
#include "Classes/popups/InputType.h"
#include "Classes/popups/Ui.h"

namespace dorvane {

class DVNAchievementScene : public Layer {
public:
    static Ref<DVNAchievementScene> create() { return make<DVNAchievementScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNAchievementScene();

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    void btnClosePress(Object* sender);
    void btnPrevPress(Object* sender);
    void btnNextPress(Object* sender);

    // Fills the slots with page 0 or 1 and puts the bubble away.
    void updateAchItem(int page);
    void HandleInput(Point location, GAME_PLAY_INPUT_TYPE type);
    void showSlotInfo();

    void touchesBegan(std::span<const Touch> touches) override;
    void touchesMoved(std::span<const Touch> touches) override;
    void touchesEnded(std::span<const Touch> touches) override;

    MainMenuDialogOwner* mainMenuScene = nullptr;
    PlayDialogOwner* playScene = nullptr;

private:
    static constexpr int kSlotCount = 6;

    struct Slot {
        Sprite* badge = nullptr;
        const AchievementInfo* achievement = nullptr;  // null for "coming soon"
    };

    void addButtons();
    void addSlots();
    void addBubble();
    void turnPage(int pages);
    void handleTouches(std::span<const Touch> touches, GAME_PLAY_INPUT_TYPE type);
    void openBubble(const Slot& slot, bool upperRow);

    ui::ScopedAtlas badgeAtlas_{"AchievementItems.plist"};
    ui::ScopedAtlas atlas_{"AchievementScene.plist"};
    ui::ScopedAtlas backdropAtlas_{ui::kBackdropAtlas};
    Sprite* panel_ = nullptr;
    std::array<Slot, kSlotCount> slotArray_;
    Sprite* bubbleSprite_ = nullptr;
    Label* lblInfo_ = nullptr;
    float bubbleHeight_ = 0;  // unscaled
    int curPage_ = 0;
};

}  // namespace dorvane
