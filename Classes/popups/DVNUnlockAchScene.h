// Announces that an achievement has reached a new tier. It pays nothing itself: OK marks the reward as due,
// and the play scene pays it when it closes the dialog, and only then takes the notice off the waiting list.
#pragma once

#include "Classes/core/AchievementManager.h"
#include "Classes/popups/Ui.h"

namespace dorvane {

class DVNUnlockAchScene : public Layer {
public:
    static Ref<DVNUnlockAchScene> create() { return make<DVNUnlockAchScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNUnlockAchScene();

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    // Shows the tier that the achievement has now, which may be past the one of the notice.
    void setUnlockAch(ACHIEVEMENT_CODES code);
    void btnOKPress(Object* sender);

    // Puts the number in place of the title's "%d". The rest is text, whatever it holds.
    static std::string fillTitle(std::string title, int number);

    bool isRewardPending() const { return isRewardPending_; }
    int rewardMoney() const { return rewardMoney_; }

    PlayDialogOwner* playScene = nullptr;

private:
    ui::ScopedAtlas badgeAtlas_{"AchievementItems.plist"};
    ui::ScopedAtlas atlas_{"UnlockAchScene.plist"};
    Sprite* panel_ = nullptr;
    bool isRewardPending_ = false;
    int rewardMoney_ = 0;
};

}  // namespace dorvane
