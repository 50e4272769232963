// The home screen: a living sea, and over it a panel with eight buttons and the settings. It pays the offline
// bonus, asks for a rating now and then, and answers the back key with the exit dialog.
//
// The fore-layer code names whatever is in front, and the buttons work only while nothing is. One thing is
// in front at a time, except that the bonus dialog comes unasked and so may cover any of the others.
#pragma once

#include <vector>

#include "Classes/core/GameApp.h"
#include "Classes/playfield/DVNFishObj.h"
#include "Classes/playfield/SeaScenery.h"
#include "Classes/playscene/ButtonBob.h"
#include "Classes/popups/DialogOwners.h"
#include "Classes/popups/QuitLayer.h"
#include "engine/scene/Menu.h"

namespace dorvane {

class DVNAchievementScene;
class DVNBonusScene;
class DVNHelpScene;
class DVNRateScene;
class DVNStatsScene;

class DVNMainMenuScene final : public Layer, public MainMenuDialogOwner, public QuitLayerDelegate {
public:
    // ---- Life and the sea: DVNMainMenuScene.cpp ----

    // Empties the caches and loads its own atlases.
    static Ref<DVNMainMenuScene> create() { return make<DVNMainMenuScene>(); }
    DVNMainMenuScene();
    ~DVNMainMenuScene() override;

    void update(float dt);
    void onSecondsEvent(float dt);
    // One school, only for show, unless the sea is crowded already.
    void AddFishes(Node& layer);
    // The shells come first.
    const FishList& fishes() const { return fishes_; }

    // ---- The buttons and the settings panel: DVNMainMenuSceneButtons.cpp ----

    // All eight buttons, but not the switches.
    void setBtnEnble(bool enable);
    void btnRatePress(Object* sender);
    void btnAchPress(Object* sender);
    void btnMorePress(Object* sender);
    void btnHelpPress(Object* sender);
    void btnPlayPress(Object* sender);
    void btnStatsPress(Object* sender);
    void btnSettingPress(Object* sender);
    void btnItemPress(Object* sender);

    void popupSettingLayer();
    void closeSettingLayer();
    void btnMusicPress(Object* sender);
    void btnSoundPress(Object* sender);
    void btnVibrationPress(Object* sender);
    void btnEffectsPress(Object* sender);
    // A touch that no button takes closes the settings panel.
    bool touchBegan(const Touch& touch) override;

    // ---- Dialogs and the back key: DVNMainMenuSceneDialogs.cpp ----

    void popupHelpScene();
    void popupRateScene();
    void popupAchScene();
    void popupStatsScene();
    void popupBonusScene();

    void closeHelpScene() override;
    void closeRateScene() override;
    void closeAchScene() override;
    void closeStatsScene() override;
    void closeBonusScene() override;

    void backKeyPressed() override;
    bool quitLayerDidDissmiss(QuitLayer* dialog) override;

private:
    // The once-a-second steps that pass idly between two schools.
    static constexpr int kSecondsBetweenSchools = 5;

    void onEnter() override;
    void onExit() override;
    void stepFishes(float dt);

    void addSettingLayer();
    void addButtons();
    void SettingLayerFinished();

    void setFront(FORE_LAYER_TYPE front);
    template <class Dialog>
    void openDialog(FORE_LAYER_TYPE code, Dialog*& held);
    template <class Dialog>
    void closeDialog(Dialog*& held);
    void grantOfflineBonus();
    void blockInputBeneathBonus(bool blocked);
    void promptForRating();
    void popupQuitLayer();

    GameApp& app_ = GameApp::shared();
    Config& config_ = app_.config();

    Timer frameTimer_;
    Timer secondsTimer_;
    int secondsCount_ = kSecondsBetweenSchools;  // so that the first second brings a school

    SeaScenery scenery_{*this};
    FishList fishes_;

    Sprite* homePanel_ = nullptr;
    std::vector<Ref<MenuItem>> buttons_;
    MenuItem* btnSetting_ = nullptr;
    ButtonBob moreBob_;
    ButtonBob shopBob_;

    Layer* settingLayer_ = nullptr;  // open while it is visible
    MenuItem* btnMusic_ = nullptr;
    MenuItem* btnSound_ = nullptr;
    MenuItem* btnVibration_ = nullptr;
    MenuItem* btnEffects_ = nullptr;

    // Each dialog is a child while it is open, and null otherwise.
    DVNStatsScene* statsScene_ = nullptr;
    DVNAchievementScene* achScene_ = nullptr;
    DVNHelpScene* helpScene_ = nullptr;
    DVNRateScene* rateScene_ = nullptr;
    DVNBonusScene* bonusScene_ = nullptr;
    int bonusMoney_ = 0;                              // the latest offline bonus
    FORE_LAYER_TYPE beneathBonus_ = FORE_LAYER_NONE;  // comes to the front when the bonus dialog closes
};

}  // namespace dorvane
