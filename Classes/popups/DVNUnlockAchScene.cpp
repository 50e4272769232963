/*
 * Fills a panel with the badge, reward and title of an achievement's current tier, and records
 * that the player has confirmed it. After construction the panel is only a frame with an OK
 * button, so setUnlockAch has to be called once before the dialog is of use. OK sets the pending
 * flag and starts the hide animation, whose end calls the play scene; the flag and the reward
 * amount must stay readable until then.
 */
#include "Classes/popups/DVNUnlockAchScene.h"

#include "Classes/core/Assets.h"
#include "Classes/core/DateTime.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

constexpr float kTitleShareOfPanel = 0.9F;

// The default covers the first tier and also any state that is not a tier with a panel of its own.
std::string_view panelKey(ACHIEVEMENT_STATES tier) {
    switch (tier) {
        case ACHIEVEMENT_TIER_2:
            return "unclock_ach_2";
        case ACHIEVEMENT_TIER_3:
            return "unclock_ach_3";
        default:
            return "unclock_ach_1";
    }
}

// Play time is measured in seconds but told in hours.
int shownThreshold(const AchievementInfo& achievement) {
    const auto threshold = static_cast<int>(achievement.getCurTagNum(achievement.tier()));
    return achievement.code() == ACHIEVEMENT_PLAY_TIME ? threshold / DateTime::kSecondsPerHour : threshold;
}

}  // namespace

DVNUnlockAchScene::DVNUnlockAchScene() {
    panel_ = ui::addBackdropAndPanel(*this, "unclock_ach_1", ui::kScreenCenter);
    ui::addMenu(*panel_, {ui::button("unlock_ach_btn_ok", "pos_unlock_ach_btn_ok",
                                     ui::handler(this, &DVNUnlockAchScene::btnOKPress))});
    ui::attachBanner(*this);
    ui::showAd("pos_ad_top");
}

// Adds new children on each call, so a second call would stack them. For an unknown code it
// returns early, with the reward still 0.
void DVNUnlockAchScene::setUnlockAch(ACHIEVEMENT_CODES code) {
    const AchievementManager& manager = AchievementManager::defaultAchievementManager();
    const AchievementInfo* achievement = manager.getAchievementInfo(code);
    if (!ENGINE_REQUIRE(achievement)) return;
    const ACHIEVEMENT_STATES tier = achievement->tier();
    rewardMoney_ = manager.getNoticeReward(code);

    Sprite* badge = panel_->addChild(Sprite::fromFrame(AchievementManager::getAchImgName(code, tier)));
    badge->setPosition(assets::position("pos_unlock_ach_icon"));
    panel_->setFrame(assets::frame(panelKey(tier)));
    panel_->addChild(assets::sprite("unclock_ach_coin", "pos_unlock_ach_coinicon"));
    ui::addLabel(*panel_, format("+%d", rewardMoney_), "AchMoney.fnt", "pos_unlock_ach_reward_label",
                 ui::kLeftAligned);

    Label* lblTitle =
        ui::addLabel(*panel_, fillTitle(manager.getAchTitle(code), shownThreshold(*achievement)),
                     "Cambria20.fnt", "pos_unlock_ach_info_label");
    // Read after the tier's frame has been set, so the wrapping follows the panel that is shown.
    lblTitle->setLineWidth(kTitleShareOfPanel * panel_->contentSize().width);
    lblTitle->setAlignment(TextAlign::Center);
}

std::string DVNUnlockAchScene::fillTitle(std::string title, int number) {
    constexpr std::string_view kPlaceholder = "%d";
    // Replaces the first placeholder only; "Catch %d fish" with 50 becomes "Catch 50 fish", and a
    // title without one comes back unchanged.
    if (const auto place = title.find(kPlaceholder); place != std::string::npos) {
        title.replace(place, kPlaceholder.size(), std::to_string(number));
    }
    return title;
}

void DVNUnlockAchScene::PopupScene() {
    ui::show(*panel_);
}

void DVNUnlockAchScene::HideScene() {
    // The banner layer is shared, so it is released before the animation and not left to the
    // dialog's end.
    ui::detachBanner();
    ui::hide(*panel_, [this] { HideSceneFinished(); });
}

void DVNUnlockAchScene::HideSceneFinished() {
    if (playScene) playScene->closeUnlockAchScene();
}

void DVNUnlockAchScene::btnOKPress(Object* /*sender*/) {
    ui::playClick();
    // The first press has answered; the dialog is already on its way out.
    if (isRewardPending_) return;

    ui::hideAd();
    // Set before the hiding starts, because the play scene looks at it when it closes the dialog.
    isRewardPending_ = true;
    HideScene();
}

}  // namespace dorvane
