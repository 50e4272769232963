// The daily mission: the player accepts it, gives it up or hands it in here, and afterwards sees the time
// left until the next one. The rules are MissionManager's; the dialog builds itself anew when the state
// changes while it is open.
#pragma once

#include "Classes/core/MissionManager.h"
#include "Classes/popups/Ui.h"

namespace dorvane {

class DVNMissionScene : public Layer {
public:
    static Ref<DVNMissionScene> create() { return make<DVNMissionScene>(); }
    static Ref<Node> scene() { return ui::sceneOf(create()); }
    DVNMissionScene();

    void PopupScene();
    void HideScene();
    void HideSceneFinished();

    void initMissionInfo();
    void ReloadAllUI();
    // The left button: accept, give up or hand in.
    void btnOKPress(Object* sender);
    void btnCancelPress(Object* sender);

    PlayDialogOwner* playScene = nullptr;

private:
    void addContent();
    void showCountdown();
    void showCurrentMission();
    void updateCountdown();
    void handIn(MISSION_CODES code);

    Sprite* panel_ = nullptr;
    Sprite* icon_ = nullptr;
    Ref<MenuItem> btnLeft_;
    Ref<MenuItem> btnRight_;
    Label* lblDescription_ = nullptr;
    Label* lblCount_ = nullptr;
    Label* lblCountdown_ = nullptr;  // only once the mission has been handed in
    Timer countdownTimer_;
    bool justAccepted_ = false;
};

}  // namespace dorvane
