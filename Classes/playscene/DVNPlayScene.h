// The play screen: the sea, the cannon in its control bar, the top bar and the dialogs of play. It owns all
// of a game in progress and drives it with two clocks. The per-frame step moves things; the once-a-second
// step runs the economy. Both count steps rather than measure time, and both stand still while a dialog
// holds the game paused.
//
// It is built in two stages, with its atlases loaded beforehand:
//
//     DVNPlayScene::loadAtlases();
//     auto scene = DVNPlayScene::create();
//     scene->initWithGameScene();
#pragma once

#include <span>

#include "Classes/core/GameApp.h"
#include "Classes/core/ParticleManager.h"
#include "Classes/playfield/DVNDigitLabel.h"
#include "Classes/playfield/DVNFishesGroup.h"
#include "Classes/playfield/DVNPlayerGun.h"
#include "Classes/playfield/PlayFieldHost.h"
#include "Classes/playfield/SeaScenery.h"
#include "Classes/playscene/ButtonBob.h"
#include "Classes/playscene/Lamp.h"
#include "Classes/playscene/SlidingBox.h"
#include "Classes/popups/DialogOwners.h"
#include "Classes/popups/InputType.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressBar.h"

namespace dorvane {

class DVNAchievementScene;
class DVNBonusScene;
class DVNMermaidScene;
class DVNMissionScene;
class DVNPauseScene;
class DVNStatsScene;
class DVNTurntableScene;
class DVNUnlockAchScene;
class DVNUnlockScene;

class DVNPlayScene final : public Layer, public PlayFieldHost, public PlayDialogOwner {
public:
    // ---- Life and the sea: DVNPlayScene.cpp ----

    // Empties the caches first. Each sea loads its own atlas when it is shown.
    static void loadAtlases();
    static Ref<DVNPlayScene> create() { return make<DVNPlayScene>(); }
    DVNPlayScene();
    ~DVNPlayScene() override;

    // Saves and takes the screen down, for the home screen to replace it.
    void ExitScene();
    // While the game is paused, so is this node: isPaused() tells.
    void PauseGame();
    void StartGame();

    void setGameScene(GAME_SCENE_TYPE type) override;
    const SeaScenery& scenery() const { return scenery_; }
    DVNPlayerGun& gun() { return *gun_; }
    const DVNPlayerGun& gun() const { return *gun_; }
    const BulletList& bullets() const { return bullets_; }
    DVNFishesGroup& fishesGroup() override { return *fishesGroup_; }
    ParticleManager& bubblePool() override { return bubblePool_; }
    ParticleManager& shotPool() override { return shotPool_; }
    ParticleManager& rewardPool() override { return rewardPool_; }

    // ---- DVNPlaySceneConstruction.cpp ----

    // Once, before the scene is run. It ends with a first once-a-second step, which may open a dialog.
    void initWithGameScene();

    // ---- The two clocks: DVNPlaySceneSteps.cpp ----

    void update(float dt);
    void onSecondsEvent(float dt);
    void getRewardMoney(int amount) override;

    // ---- Aiming, buttons and the missile: DVNPlaySceneInput.cpp ----

    void touchesBegan(std::span<const Touch> touches) override;
    void touchesMoved(std::span<const Touch> touches) override;
    void touchesEnded(std::span<const Touch> touches) override;
    void HandleInput(Point point, GAME_PLAY_INPUT_TYPE type);

    void ShowControlBar(bool show);
    void ShowGameInfoBtns(bool show);
    // Shows the energy as a share of a full bar, and arms the missile when that reaches 1.
    void UpdateEnergyState(float ratio);
    void MissileLaunched() override;

    void btnGunUpPress(Object* sender);
    void btnGunDownPress(Object* sender);
    void btnMissilePress(Object* sender);
    void btnGameInfoPress(Object* sender);
    void btnStatsPress(Object* sender);
    void btnAchPress(Object* sender);
    void btnPausePress(Object* sender);
    void btnTaskPress(Object* sender);
    void btnShopPress(Object* sender);
    void btnShopCarPress(Object* sender);

    // ---- Dialogs and the back key: DVNPlaySceneDialogs.cpp ----

    // The player asks for these.
    void popupPauseScene();
    void popupStatsScene();
    void popupAchScene();
    void popupMissionScene();
    // These come unasked, and do nothing while another dialog holds the game.
    void popupBonusScene();
    void popupUnlockScene(int level);
    void popupUnlockAchScene(ACHIEVEMENT_CODES code);
    void popupMermaidScene(DVNFishMermaid* mermaid) override;
    void popupTurntable();

    void closePauseScene() override;
    void closeStatsScene() override;
    void closeAchScene() override;
    void closeMissionScene() override;
    void closeBonusScene() override;
    void closeUnlockScene() override;
    void closeUnlockAchScene() override;
    void closeMermaidScene();
    void closeTurntable() override;
    void BackToMenu() { closePauseScene(); }

    void sellMermaidFish(DVNFishMermaid* mermaid) override;
    void releaseMermaidFish(DVNFishMermaid* mermaid) override;
    void setBackToMenu(bool backToMenu) override { backToMenu_ = backToMenu; }
    bool isPopupOpen() const override { return popupOpen_; }
    void backKeyPressed() override;

private:
    static constexpr std::size_t kBubblePoolCapacity = 5;

    void onEnter() override;
    void onExit() override;
    void stopClocks();

    void addBarPicture();
    void addCountdown();
    void addMoneyDisplay();
    void addGauges();
    void addTorpedo();
    void addCannon();
    void addControlMenu();
    void addLevelDigits();
    void addTopMenu();
    Ref<MenuItem> makeCartButton();
    void linkFishesGroup();
    Point torpedoRestPoint() const;

    void stepCounters(float dt);
    void stepEmptyPurse();
    void stepLowMoneyCountdown();
    void showCountdown(int seconds);
    void stepExperience();
    void levelUp(int cost);
    void unlockCannons(int level);
    void stepDailyMission();
    void stepPlayTime();

    void handleTouches(std::span<const Touch> touches, GAME_PLAY_INPUT_TYPE type);
    void UIControlBarMoveFinish();
    void gameInfoBtnMoveFinished();
    void armMissile();
    void HideMissileBtn();
    void showGunButtons(bool show);
    // Clicks and answers true, unless the game is paused.
    bool acceptPress();

    template <class Dialog, class... Fill>
    void openDialog(FORE_LAYER_TYPE code, Dialog*& held, Fill... fill);
    template <class Dialog>
    void closeDialog(Dialog*& held);

    GameApp& app_ = GameApp::shared();
    Config& config_ = app_.config();
    GameStates& states_ = app_.states();

    Timer frameTimer_;
    Timer secondsTimer_;
    bool ready_ = false;  // initWithGameScene() has built everything

    SeaScenery scenery_{*this};
    ParticleManager bubblePool_{kBubblePoolCapacity};
    ParticleManager shotPool_;
    ParticleManager rewardPool_;
    BulletList bullets_;
    Ref<DVNFishesGroup> fishesGroup_;
    Ref<DVNPlayerGun> gun_;

    // The control bar and what stands on it.
    Ref<SlidingBox> controlBox_;
    bool controlBarShown_ = false;  // no aiming until it has slid in
    Rect controlBoxRect_;           // nor inside this
    Point gunPivot_;
    float gunRadius_;  // nor this near the pivot
    Lamp addLamp_{"play_add_lamp"};
    Lamp minusLamp_{"play_minus_lamp"};
    MenuItem* btnGunUp_ = nullptr;
    MenuItem* btnGunDown_ = nullptr;
    MenuItem* btnStats_ = nullptr;
    MenuItem* btnAch_ = nullptr;
    bool gameInfoShown_ = false;  // those last two have slid out

    Label* bonusTimeLabel_ = nullptr;
    DVNDigitLabel* bonusDigits_ = nullptr;
    ProgressBar* bonusTimer_ = nullptr;
    DVNDigitLabel* moneyDigits_ = nullptr;
    DVNDigitLabel* levelDigits_ = nullptr;
    ProgressBar* expBar_ = nullptr;

    ProgressBar* energyBar_ = nullptr;
    Sprite* energySlot_ = nullptr;
    Ref<SpriteFrame> notReadyFrame_;
    Ref<SpriteFrame> readyFrame_;
    Sprite* torpedo_ = nullptr;
    MenuItem* btnMissile_ = nullptr;
    bool missileReady_ = false;

    // The top bar.
    Ref<SlidingBox> topBox_;
    ButtonBob shopBob_;
    ButtonBob taskBob_;

    float interstitialTimer_ = 0;  // seconds until an empty purse may bring up another advert
    int offlineBonus_ = 0;         // the coins that the bonus dialog shows

    // Each dialog is a child while it is open, and null otherwise.
    DVNPauseScene* pauseScene_ = nullptr;
    DVNStatsScene* statsScene_ = nullptr;
    DVNAchievementScene* achScene_ = nullptr;
    DVNMissionScene* missionScene_ = nullptr;
    DVNBonusScene* bonusScene_ = nullptr;
    DVNUnlockScene* unlockScene_ = nullptr;
    DVNUnlockAchScene* unlockAchScene_ = nullptr;
    DVNMermaidScene* mermaidScene_ = nullptr;
    DVNTurntableScene* turntableScene_ = nullptr;
    bool popupOpen_ = false;
    bool backToMenu_ = false;
};

}  // namespace dorvane
