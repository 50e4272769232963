/*
 * Shows one page of badges at a time and a speech bubble for the badge that was tapped. The
 * constructor builds everything once, and the same six slots are then refilled: the arrow buttons
 * go through turnPage to updateAchItem, which looks up the achievement and picture of each slot.
 * Touches run through handleTouches to HandleInput, which finds the slot and passes it to
 * openBubble. One bubble sprite and one label serve all the slots, so openBubble sets picture,
 * anchor, place and scale anew each time.
 */
#include "Classes/popups/DVNAchievementScene.h"

#include "Classes/core/AchievementManager.h"
#include "Classes/core/Assets.h"

namespace dorvane {
namespace {

// Two pages of six slots ask for codes 0 to 11. A code without an achievement comes back as null
// and gets the "coming soon" badge.
constexpr int kPageCount = 2;
// Slots 0 to 2 count as the upper row and 3 to 5 as the lower, so the slot positions in the layout
// have to be numbered in that order.
constexpr std::size_t kSlotsPerRow = 3;
constexpr std::string_view kComingSoonFrame = "keng_comingsoon.png";

constexpr int kBubbleZ = 98;
constexpr int kInfoZ = 99;
constexpr Point kInfoStart{173, 120};
// A share of the unscaled width. The bubble itself ends at 0.9 of that width, so a full line takes
// up 0.86 / 0.9, about 96%, of what is seen.
constexpr float kTextShareOfBubble = 0.86F;
constexpr float kBubbleScaleX = 0.9F;
constexpr float kBubblePadding = 30;  // above and below the text together
constexpr float kBubbleOffset = 20;   // from the badge's centre to the tip of the tail
constexpr float kBubbleTail = 12;
constexpr float kBubbleGrowSeconds = 0.3F;

// A bubble opens towards the other row, where there is room for it.
struct BubbleKind {
    std::string_view achievementKey;
    std::string_view comingSoonKey;
    Point anchor;
    float direction;  // of y
};

// The anchor is the edge with the tail. It stays in place while the sprite is scaled, so this
// bubble unfolds downwards from its tip and the standing one upwards.
constexpr BubbleKind kHangingBubble{"duihuakuang_en", "duihuakuang", {0.5F, 1}, -1};
constexpr BubbleKind kStandingBubble{"duihuakuang1_en", "duihuakuang_down", {0.5F, 0}, 1};

const AchievementManager& achievements() {
    return AchievementManager::defaultAchievementManager();
}

}  // namespace

DVNAchievementScene::DVNAchievementScene() {
    panel_ = ui::addBackdropAndPanel(*this, "Achievement", "pos_achievement_bg");
    panel_->addChild(assets::sprite("achievenmentTitle", "pos_achievement_title"));
    addButtons();
    addSlots();
    addBubble();
    // Has to follow addSlots and addBubble, because it hides the bubble and its label and then
    // sets the frame of each badge.
    updateAchItem(curPage_);
    listenForTouchSets();
}

void DVNAchievementScene::addButtons() {
    ui::addMenu(*panel_, {ui::button("btn_close", "pos_stats_screen_colse",
                                     ui::handler(this, &DVNAchievementScene::btnClosePress)),
                          ui::button("btn_prev", "pos_achievement_btn_prev",
                                     ui::handler(this, &DVNAchievementScene::btnPrevPress)),
                          ui::button("btn_next", "pos_achievement_btn_next",
                                     ui::handler(this, &DVNAchievementScene::btnNextPress))});
}

void DVNAchievementScene::addSlots() {
    int number = 1;
    for (Slot& slot : slotArray_) {
        slot.badge = panel_->addChild(Sprite::fromFrame(kComingSoonFrame));
        // The layout keys count from 1, the array from 0: slotArray_[0] stands at
        // pos_achievement_slot1.
        slot.badge->setPosition(assets::position("pos_achievement_slot" + std::to_string(number++)));
    }
}

void DVNAchievementScene::addBubble() {
    bubbleSprite_ = panel_->addChild(assets::sprite(kHangingBubble.achievementKey), kBubbleZ);
    // Read once from the first picture and used for all four, so openBubble relies on their being
    // equally tall.
    bubbleHeight_ = bubbleSprite_->contentSize().height;

    lblInfo_ = panel_->addChild(make<Label>("", "Cambria20.fnt"), kInfoZ);
    lblInfo_->setPosition(kInfoStart);
    lblInfo_->setLineWidth(kTextShareOfBubble * bubbleSprite_->contentSize().width);
    lblInfo_->setAlignment(TextAlign::Center);
}

void DVNAchievementScene::updateAchItem(int page) {
    // A bubble that is still growing would show its text when it is done, over the new page.
    bubbleSprite_->stopAllActions();
    bubbleSprite_->setVisible(false);
    lblInfo_->setVisible(false);

    // Page 0 starts at code 0, page 1 at code 6.
    int code = page * kSlotCount;
    for (Slot& slot : slotArray_) {
        slot.achievement = achievements().getAchievementInfo(static_cast<ACHIEVEMENT_CODES>(code++));
        const std::string frame = slot.achievement ? AchievementManager::getAchImgName(
                                                         slot.achievement->code(), slot.achievement->tier())
                                                   : std::string(kComingSoonFrame);
        slot.badge->setFrame(SpriteFrameCache::get().frame(frame));
    }
}

void DVNAchievementScene::PopupScene() {
    panel_->setVisible(true);
}

void DVNAchievementScene::HideScene() {
    HideSceneFinished();
}

void DVNAchievementScene::HideSceneFinished() {
    if (DialogOwner* opener = openerOf(mainMenuScene, playScene)) opener->closeAchScene();
}

void DVNAchievementScene::btnClosePress(Object* /*sender*/) {
    ui::playClick();
    HideScene();
}

void DVNAchievementScene::btnPrevPress(Object* /*sender*/) {
    turnPage(-1);
}

void DVNAchievementScene::btnNextPress(Object* /*sender*/) {
    turnPage(1);
}

void DVNAchievementScene::turnPage(int pages) {
    ui::playClick();
    // The added kPageCount keeps the sum from going negative, for which % would give a negative
    // page. Back from page 0 is (0 - 1 + 2) % 2 = 1, and on from page 1 is (1 + 1 + 2) % 2 = 0.
    curPage_ = (curPage_ + pages + kPageCount) % kPageCount;
    updateAchItem(curPage_);
}

void DVNAchievementScene::touchesBegan(std::span<const Touch> touches) {
    handleTouches(touches, GAME_PLAY_INPUT_BEGAN);
}

void DVNAchievementScene::touchesMoved(std::span<const Touch> touches) {
    handleTouches(touches, GAME_PLAY_INPUT_MOVED);
}

void DVNAchievementScene::touchesEnded(std::span<const Touch> touches) {
    handleTouches(touches, GAME_PLAY_INPUT_ENDED);
}

void DVNAchievementScene::handleTouches(std::span<const Touch> touches, GAME_PLAY_INPUT_TYPE type) {
    // front() must not be called on an empty span. Of several touches only the first counts.
    if (touches.empty()) return;
    HandleInput(touches.front().location, type);
}

void DVNAchievementScene::HandleInput(Point location, GAME_PLAY_INPUT_TYPE type) {
    // Only the place where the finger lifts matters. A tap beside the badges leaves an open bubble
    // as it is.
    if (type != GAME_PLAY_INPUT_ENDED) return;
    for (std::size_t index = 0; index < slotArray_.size(); ++index) {
        if (slotArray_[index].badge->hitTest(location)) {
            openBubble(slotArray_[index], index < kSlotsPerRow);
            return;
        }
    }
}

// The bubble is stretched to the height of its text, which appears once the bubble has grown.
void DVNAchievementScene::openBubble(const Slot& slot, bool upperRow) {
    const AchievementInfo* achievement = slot.achievement;
    // The text goes in first, since the scale below is worked out from the label's height.
    lblInfo_->setText(achievement ? achievements().getAchInfo(achievement->code(), achievement->tier())
                                  : achievements().getResInfo("ach_text_none"));

    const BubbleKind& kind = upperRow ? kHangingBubble : kStandingBubble;
    const Point tip = slot.badge->position() + Point{0, kind.direction * kBubbleOffset};
    // With a picture 100 high and a text of 90 this is (90 + 30) / 100 = 1.2.
    const float scaleY = (lblInfo_->contentSize().height + kBubblePadding) / bubbleHeight_;
    bubbleSprite_->setFrame(assets::frame(achievement ? kind.achievementKey : kind.comingSoonKey));
    bubbleSprite_->setAnchor(kind.anchor);
    bubbleSprite_->setPosition(tip);
    bubbleSprite_->setVisible(true);
    // The middle of the bubble without its tail, which lies half a tail further from the tip than
    // the middle of the whole. With the numbers above that is 0.5 * 1.2 * 112 = 67.2 from the tip
    // instead of 60.
    lblInfo_->setPosition(tip + Point{0, kind.direction * 0.5F * scaleY * (bubbleHeight_ + kBubbleTail)});

    // The label is a child of the panel and not of the bubble, so it would not grow along and has
    // to wait for the end of the sequence.
    lblInfo_->setVisible(false);
    bubbleSprite_->setScale(0);
    bubbleSprite_->runAction(action::sequence(action::scaleTo(kBubbleGrowSeconds, kBubbleScaleX, scaleY),
                                              action::call([this] { showSlotInfo(); })));
}

void DVNAchievementScene::showSlotInfo() {
    lblInfo_->setVisible(true);
}

}  // namespace dorvane
