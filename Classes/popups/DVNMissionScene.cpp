/*
 * Builds the daily mission panel to suit the state kept in GameStates. initMissionInfo lays out
 * the look of an offer, alters it for the state and fills in the mission last. The left button
 * reads the state afresh at each press: giving up rebuilds the dialog on the spot, while accepting
 * and handing in save and hide it. Once a mission is handed in, a timer counts down each second
 * until the state changes, and then ReloadAllUI starts over.
 */
#include "Classes/popups/DVNMissionScene.h"

#include <cstdint>

#include "Classes/core/AchievementManager.h"
#include "Classes/core/Assets.h"
#include "Classes/core/DateTime.h"
#include "Classes/core/GameApp.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

constexpr std::string_view kFont = "Cambria20.fnt";

GameStates& states() {
    return GameApp::shared().states();
}

}  // namespace

DVNMissionScene::DVNMissionScene() {
    log(LogLevel::Info, "Added page files.");
    initMissionInfo();
    ui::attachBanner(*this);
    ui::showAd("pos_ad_top");
}

void DVNMissionScene::initMissionInfo() {
    // The cases below alter the buttons, icon and labels made here, so this has to run before the
    // switch.
    addContent();
    switch (states().getMissionState()) {
        case MISSION_STATE_OFFERED:
            break;
        case MISSION_STATE_ACCEPTED:
            ui::setButtonFrames(*btnLeft_, "task_btn_giveup");
            break;
        case MISSION_STATE_REACHED:
            ui::setButtonFrames(*btnLeft_, "task_btn_getbouns");
            break;
        case MISSION_STATE_SUBMITTED:
            showCountdown();
            break;
        default:
            // The mission is read only after the switch, so showCurrentMission already shows what
            // the reset has left.
            MissionManager::resetDailyMission();
            break;
    }
    showCurrentMission();
}

// As for a mission on offer; the other states change what they need to.
void DVNMissionScene::addContent() {
    panel_ = ui::addBackdropAndPanel(*this, "task_dailymission", ui::kScreenCenter);
    icon_ = panel_->addChild(assets::sprite("task_mermaid", "mission_scene_icon_tag"));
    lblDescription_ = ui::addLabel(*panel_, "", kFont, "mission_scene_label_descrip");
    lblCount_ = ui::addLabel(*panel_, "", kFont, "mission_scene_label_count");
    // This runs again on each rebuild, when the old children are gone. Each pointer to one of them
    // has to be set anew or cleared here.
    lblCountdown_ = nullptr;
    btnLeft_ = ui::button("task_btn_accept", "mission_scene_btn_left",
                          ui::handler(this, &DVNMissionScene::btnOKPress));
    btnRight_ = ui::button("task_btn_continue", "mission_scene_btn_right",
                           ui::handler(this, &DVNMissionScene::btnCancelPress));
    ui::addMenu(*panel_, {btnLeft_, btnRight_});
    justAccepted_ = false;
}

void DVNMissionScene::showCountdown() {
    icon_->setVisible(false);
    btnLeft_->setVisible(false);
    btnRight_->setPosition(assets::position("mission_scene_btn_center"));
    panel_->setFrame(assets::frame("task_over"));
    lblDescription_->setVisible(false);
    lblCount_->setVisible(false);
    lblCountdown_ = ui::addLabel(*panel_, "", kFont, "mission_scene_label_timer");
    countdownTimer_.start(this, 1.0F, [this](float /*dt*/) { updateCountdown(); });
    // Fills the label without waiting for the first tick. It has to follow the start of the timer:
    // if the reset is already due, this call rebuilds the dialog, and ReloadAllUI must find the
    // timer running to stop it. Started afterwards, it would tick on without a countdown label.
    updateCountdown();
}

void DVNMissionScene::showCurrentMission() {
    const MISSION_CODES code = states().getCurMission();
    // With no mission there is nothing to look up, and the two labels stay empty.
    if (code == MISSION_NONE) return;
    const MissionInfo mission = MissionManager::getMissionInfo(code);
    lblDescription_->setText(mission.text);
    lblCount_->setText(format("%d/%d", states().getMissionCurNum(), mission.target));
    icon_->setFrame(assets::frame(mission.imageKey));
}

void DVNMissionScene::updateCountdown() {
    const TimeStamp resetTime = states().getMissionResetTime();
    const auto left = static_cast<std::int32_t>(resetTime - DateTime().time);
    // Hours, then the minutes within the hour, then the seconds within the minute: 3725 seconds
    // left give 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5, shown as 01:02:05.
    lblCountdown_->setText(format("%02d:%02d:%02d", left / DateTime::kSecondsPerHour,
                                  left % DateTime::kSecondsPerHour / DateTime::kSecondsPerMinute,
                                  left % DateTime::kSecondsPerMinute));
    MissionManager::checkIsMissionReset(resetTime);
    // The check above may have changed the state, so it is read again. This stays the last step,
    // because the rebuild removes the label that was written to above.
    if (states().getMissionState() != MISSION_STATE_SUBMITTED) ReloadAllUI();
}

// The banner goes with everything else, and so does a hide that is under way.
void DVNMissionScene::ReloadAllUI() {
    // The timer's callback writes to the countdown label, so it stops before the children are
    // removed.
    countdownTimer_.stop();
    removeAllChildren();
    initMissionInfo();
}

void DVNMissionScene::PopupScene() {
    ui::show(*panel_);
}

void DVNMissionScene::HideScene() {
    ui::detachBanner();
    ui::hide(*panel_, [this] { HideSceneFinished(); });
    ui::hideAd();
}

void DVNMissionScene::HideSceneFinished() {
    if (playScene) playScene->closeMissionScene();
}

void DVNMissionScene::btnOKPress(Object* /*sender*/) {
    ui::playClick();
    // Both are read before the manager changes anything; handIn still needs the code after the
    // mission has been submitted.
    const MISSION_STATES state = states().getMissionState();
    const MISSION_CODES code = states().getCurMission();
    // The shrinking button still reads "accept", so a double tap must not give the mission up.
    if (code == MISSION_NONE || justAccepted_) return;

    if (state == MISSION_STATE_ACCEPTED) {
        MissionManager::giveupMission();
        // Saved before the rebuild. The dialog stays open here and shows whatever state giving up
        // has led to.
        states().FlushGameData();
        ReloadAllUI();
        return;
    }
    if (state == MISSION_STATE_REACHED) {
        handIn(code);
    } else if (state == MISSION_STATE_OFFERED) {
        MissionManager::startMission(code);
        justAccepted_ = true;
    }
    // Reached after accepting and after handing in, so the new state and the reward are in place
    // before the save.
    states().FlushGameData();
    HideScene();
}

// Leaves no current mission, so a second press finds nothing to hand in.
void DVNMissionScene::handIn(MISSION_CODES code) {
    MissionManager::submitMission();
    AchievementManager& achievements = AchievementManager::defaultAchievementManager();
    achievements.updateAchNum(ACHIEVEMENT_MISSIONS, achievements.getAchCurNum(ACHIEVEMENT_MISSIONS) + 1);
    // Looked up by the code passed in, since the states no longer name a mission at this point.
    if (playScene) playScene->getRewardMoney(MissionManager::getMissionInfo(code).reward);
}

void DVNMissionScene::btnCancelPress(Object* /*sender*/) {
    ui::playClick();
    HideScene();
}

}  // namespace dorvane
