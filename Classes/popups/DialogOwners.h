// What the dialogs need of the two screens that open them. A dialog never removes itself: when its hide
// animation ends it calls its screen's close operation, and the screen takes it down and carries on.
#pragma once

namespace dorvane {

class DVNFishMermaid;

// The dialogs that both screens open.
class DialogOwner {
public:
    virtual void closeBonusScene() = 0;
    virtual void closeStatsScene() = 0;
    virtual void closeAchScene() = 0;

protected:
    ~DialogOwner() = default;
};

// What a dialog's `mainMenuScene` points to.
class MainMenuDialogOwner : public DialogOwner {
public:
    virtual void closeHelpScene() = 0;
    virtual void closeRateScene() = 0;

protected:
    ~MainMenuDialogOwner() = default;
};

// What a dialog's `playScene` points to.
class PlayDialogOwner : public DialogOwner {
public:
    virtual void closePauseScene() = 0;
    virtual void closeMissionScene() = 0;
    virtual void closeUnlockScene() = 0;
    virtual void closeUnlockAchScene() = 0;
    virtual void closeTurntable() = 0;

    // Each settles the caught mermaid's fate and then closes the mermaid dialog.
    virtual void sellMermaidFish(DVNFishMermaid* mermaid) = 0;
    virtual void releaseMermaidFish(DVNFishMermaid* mermaid) = 0;

    // Pays coins to the player, with their flight to the money frame.
    virtual void getRewardMoney(int amount) = 0;
    // While set, closing the pause dialog leads to the home screen.
    virtual void setBackToMenu(bool backToMenu) = 0;

protected:
    ~PlayDialogOwner() = default;
};

// For a dialog that both screens open: the one that did, or null.
inline DialogOwner* openerOf(MainMenuDialogOwner* mainMenuScene, PlayDialogOwner* playScene) {
    if (mainMenuScene) return mainMenuScene;
    return playScene;
}

}  // namespace dorvane
