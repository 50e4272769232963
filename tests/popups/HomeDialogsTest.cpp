// The dialogs of the home screen, and what all dialogs have in common.
#include <climits>

#include "Classes/core/Assets.h"
#include "Classes/core/Settings.h"
#include "Classes/popups/DVNAchievementScene.h"
#include "Classes/popups/DVNBonusScene.h"
#include "Classes/popups/DVNHelpScene.h"
#include "Classes/popups/DVNRateScene.h"
#include "Classes/popups/DVNStatsScene.h"
#include "Classes/popups/QuitLayer.h"
#include "engine/scene/Director.h"
#include "tests/popups/DialogTest.h"

namespace dorvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Cases start from a fresh launch, drive the game by taps, keys and counted steps, and then read
// back the scene, the sounds and the saved state. Steps are counted exactly because most dialogs
// stay in the scene until their closing animation is over.
class HomeDialogs : public DialogTest {
protected:
    // The launch count has to be in the save before the launch, as the prompt comes up on the way
    // to the home screen. What the launch itself put out is dropped, so a test sees just the
    // result of its own presses.
    void launchToRatePrompt() {
        prepareSave([](GameStates& player) { player.setLaunchCount(4); });
        launchToHome();
        finishAnimation();
        forgetOutput();
    }

    // One step for the return itself, then a whole opening animation, so the dialog stands still
    // when the test reads it.
    void returnAfterMinutes(int minutes) {
        stayAway(minutes * kMinute);
        step(1 + kAnimationSteps);
    }

    // Probes for the sprite of each page, so the result is in rising order and also holds pages
    // that lie under another one.
    static std::vector<int> helpPagesShown() {
        std::vector<int> pages;
        for (int page = 1; page <= 6; ++page) {
            if (findSprite("help" + std::to_string(page))) pages.push_back(page);
        }
        return pages;
    }

    static std::string achievementText(std::string_view key) {
        return AchievementManager::defaultAchievementManager().getResInfo(key);
    }
};

TEST_F(HomeDialogs, PanelOvershootsSettlesAndShrinksWhileTheBackdropStays) {
    launchToHome();
    // A duration of one second spreads each animation over 60 steps, which makes single points of
    // the curve easy to hit.
    config().setPopupDlgDuration(1);
    tapButton("btn_stats");
    const Sprite* panel = findSprite("stats_bg_normal");
    ASSERT_TRUE(panel);
    EXPECT_FLOAT_EQ(panel->scale(), 0.1F);
    EXPECT_EQ(findSprite("bg_desk_normal")->scale(), 1);
    // The peak comes at nine tenths of the opening, 54 of 60 steps. The last six bring the panel
    // from 1.2 back to 1.
    step(54);
    EXPECT_NEAR(panel->scale(), 1.2, 1e-4);
    step(6);
    EXPECT_EQ(panel->scale(), 1);

    tapButton("btn_close");
    // Closing shrinks evenly from 1 to 0.1, so after 59 of 60 steps the scale is 1 - 0.9 * 59 / 60
    // = 0.115. The dialog still counts as the front layer then, and gives that up with the step
    // that removes it.
    step(59);
    EXPECT_NEAR(panel->scale(), 0.115, 1e-4);
    EXPECT_EQ(front(), FORE_LAYER_STATS);
    step();
    EXPECT_FALSE(find<DVNStatsScene>());
    EXPECT_EQ(front(), FORE_LAYER_NONE);
}

TEST_F(HomeDialogs, EachClosesByButtonOrBackKeyWithOneClickAndLeavesNothingBehind) {
    launchToHome();
    const struct {
        const char* button;
        FORE_LAYER_TYPE code;
        const char* atlas;
    } dialogs[] = {{"btn_help", FORE_LAYER_HELP, "HelpScene.plist"},
                   {"btn_stats", FORE_LAYER_STATS, "StatsScene.plist"},
                   {"btn_achievement", FORE_LAYER_ACHIEVEMENT, "AchievementScene.plist"}};
    for (const auto& dialog : dialogs) {
        // Each dialog is opened twice, so the second round also shows that it can load its atlas
        // again after the first has unloaded it.
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(testing::Message() << dialog.button << (byKey ? " by key" : " by button"));
            pressAndWait(dialog.button);
            EXPECT_EQ(front(), dialog.code);
            // Drops the click of the opening, so that the one counted below belongs to the
            // closing.
            forgetOutput();
            byKey ? back() : tapButton("btn_close");
            finishAnimation();
            EXPECT_EQ(takeEffects(), Calls{kClick});
            EXPECT_EQ(front(), FORE_LAYER_NONE);
            EXPECT_FALSE(findSprite("bg_desk_normal"));
            // Only its destruction unloads this.
            EXPECT_FALSE(SpriteFrameCache::get().hasAtlas(dialog.atlas));
        }
    }
}

TEST_F(HomeDialogs, PressesDuringTheAnimationsCloseItOnceAndSpareTheNextDialog) {
    launchToHome();
    tapButton("btn_help");
    // Ten of 24 steps: the dialog is still growing when the close button is pressed, and the back
    // key then comes 20 steps into the closing.
    step(10);
    tapButton("btn_close");
    step(20);
    back();
    // The last four steps of a closing that began with the tap. Had the tap waited for the opening
    // to end, or the back key started the closing anew, the dialog would still be there.
    step(kAnimationSteps - 20);
    ASSERT_FALSE(find<DVNHelpScene>());

    tapButton("btn_help");
    // Far longer than an animation, so a closing left over from the second press would have taken
    // the new dialog by now.
    stepSeconds(1);
    EXPECT_TRUE(find<DVNHelpScene>());
    EXPECT_EQ(front(), FORE_LAYER_HELP);
}

TEST_F(HomeDialogs, HelpBookPagesToBothEndsAndOffersContact) {
    host().version = "2.5.1";
    launchToHome();
    pressAndWait("btn_help");
    EXPECT_THAT(textsOf<DVNHelpScene>(), ElementsAre("VERSION:2.5.1"));

    int shownPage = 1;
    // The first entry presses nothing and checks the page the book opens at. The last one leaves
    // it on page 2, so the checks below can tell staying there from going back to page 1.
    for (const int page : {1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 2}) {
        if (page != shownPage) tapButton(page > shownPage ? "btn_right" : "btn_left");
        shownPage = page;
        // Page 1 stays in the scene beneath the others, so page 4 gives {1, 4}.
        EXPECT_EQ(helpPagesShown(), page == 1 ? std::vector{1} : std::vector({1, page}));
        EXPECT_EQ(findButton("btn_left") != nullptr, page > 1);
        EXPECT_EQ(findButton("btn_right") != nullptr, page < 6);
    }

    forgetOutput();
    tapButton("btn_contactus");
    EXPECT_THAT(takeHostCalls(), ElementsAre("contactUs"));
    EXPECT_EQ(takeEffects(), Calls{kClick});
    EXPECT_THAT(helpPagesShown(), ElementsAre(1, 2));

    pressAndWait("btn_close");
    pressAndWait("btn_help");
    EXPECT_THAT(helpPagesShown(), ElementsAre(1));
}

TEST_F(HomeDialogs, StatisticsShowEachFigureInItsPlaceAsOfTheOpening) {
    launchToHome();
    // The figures change while a first dialog is open. The second one must read them afresh and
    // not repeat what the first had shown.
    pressAndWait("btn_stats");
    GameStates& player = states();
    player.setSkateNum(11);
    player.setWhaleNum(12);
    player.setMermaidNum(13);
    player.setExperience(14);
    // 5399 seconds are 1.4997 hours, which must be rounded to 1.5 and not cut to 1.4.
    player.setTotalGameTime(5399);
    player.setTotalFishNum(16);
    // The largest int checks that all ten digits are printed.
    player.setTotalScore(INT_MAX);
    player.setRichest(18);
    player.setLevel(19);
    pressAndWait("btn_close");
    pressAndWait("btn_stats");

    const std::pair<const char*, const char*> figures[] = {{"X11", "pos_states_skate_num"},
                                                           {"X12", "pos_states_whale_num"},
                                                           {"X13", "pos_states_mermaid_num"},
                                                           {"14", "pos_states_experience"},
                                                           {"1.5", "pos_states_on_time"},
                                                           {"16", "pos_states_total_fish"},
                                                           {"2147483647", "pos_states_total_score"},
                                                           {"18", "pos_states_richest"},
                                                           {"19", "pos_states_level"}};
    // Labels are found by their text, so the figures must all differ for a swapped pair to show up
    // as a wrong position.
    for (const auto& [text, place] : figures) {
        const Label* label = findLabel(text);
        ASSERT_TRUE(label) << text;
        EXPECT_EQ(label->position(), assets::position(place)) << text;
    }
}

TEST_F(HomeDialogs, RatingOpensTheStoreAndIsRemembered) {
    launchToRatePrompt();
    tapButton("btn_ok_normal");
    EXPECT_THAT(takeHostCalls(),
                ElementsAre(std::string("openURL market://details?id=") + settings::kPackageId));
    finishAnimation();
    EXPECT_TRUE(states().getRateIsShow());
    EXPECT_FALSE(find<DVNRateScene>());
}

TEST_F(HomeDialogs, BonusKeepsItsBackdropAfterTheRateAndHelpDialogsHaveUnloadedTheirs) {
    launchToRatePrompt();
    // Declining leaves the rated flag unset.
    pressAndWait("btn_cancel_normal");
    EXPECT_FALSE(states().getRateIsShow());
    pressAndWait("btn_help");
    pressAndWait("btn_close");

    states().setMoney(100);
    // 21 minutes earn 7 and the next 60 earn 20, which both fit one coin for every three minutes.
    returnAfterMinutes(21);
    EXPECT_TRUE(findSprite("bg_desk_normal"));
    EXPECT_THAT(textsOf<DVNBonusScene>(), ElementsAre("7"));
    // The second return comes while the first bonus is still unconfirmed. The dialog then names
    // the new amount alone, 20 and not 27.
    returnAfterMinutes(60);
    EXPECT_THAT(textsOf<DVNBonusScene>(), ElementsAre("20"));

    pressAndWait("btn_ok_normal");
    EXPECT_FALSE(find<DVNBonusScene>());
    // 100 + 7 + 20: the first bonus is paid too, although OK was pressed just once.
    EXPECT_EQ(states().getMoney(), 127);
}

TEST_F(HomeDialogs, AchievementListShowsEachBadgeInItsTierOnTwoPages) {
    // Frame names are the badge number and its tier: 8 gives badge 2 its tier 2, and 100 gives
    // badge 10 its tier 3. Badges without progress show tier 0.
    prepareSave([](GameStates& player) {
        player.setAchCurNum(ACHIEVEMENT_FISH_IN_NET, 8);
        player.setAchCurNum(ACHIEVEMENT_MISSIONS, 100);
    });
    launchToHome();
    tapButton("btn_achievement");
    // Slots count from 1 on both pages, so badge 7 sits where badge 1 was. A missing badge ends
    // this check but not the test, as the assertion returns from the lambda.
    const auto expectBadges = [](const std::vector<std::string>& frames) {
        for (std::size_t slot = 0; slot < frames.size(); ++slot) {
            const Sprite* badge = findSprite(frames[slot]);
            ASSERT_TRUE(badge) << frames[slot];
            EXPECT_EQ(badge->position(), assets::position("pos_achievement_slot" + std::to_string(slot + 1)));
        }
    };
    // Either arrow leads to the other page.
    for (const char* arrow : {"btn_next", "btn_prev"}) {
        expectBadges({"1-0.png", "2-2.png", "3-0.png", "4-0.png", "5-0.png", "6-0.png"});
        tapButton(arrow);
        expectBadges({"7-0.png", "8-0.png", "9-0.png", "10-3.png"});
        EXPECT_EQ(shownSprites("keng_comingsoon.png").size(), 2U);
        tapButton(arrow);
    }
    tapButton("btn_close");
    EXPECT_FALSE(find<DVNAchievementScene>()) << "it goes at once";
}

TEST_F(HomeDialogs, TapOnABadgeGrowsABubbleTowardsTheOtherRow) {
    prepareSave([](GameStates& player) { player.setAchCurNum(ACHIEVEMENT_MISSIONS, 3); });
    launchToHome();
    tapButton("btn_achievement");
    tapButton("btn_next");

    // Text keys count badges from 0, so badge 9 in tier 0 has the text 8_0. The two later badges
    // are in the lower row, and their bubbles open upwards.
    const struct {
        const char* badge;
        const char* bubble;
        const char* textKey;
        bool below;
    } taps[] = {{"9-0.png", "duihuakuang_en", "ach_text_8_0", true},
                {"10-1.png", "duihuakuang1_en", "ach_text_9_1", false},
                {"keng_comingsoon.png", "duihuakuang_down", "ach_text_none", false}};
    for (const auto& [badgeFrame, bubbleKey, textKey, below] : taps) {
        SCOPED_TRACE(badgeFrame);
        const Sprite& badge = *findSprite(badgeFrame);
        tap(badge);
        // The text appears with the 18th step, once the bubble has grown. That none is there after
        // 17 also shows that the text of the badge tapped before has gone.
        step(17);
        EXPECT_THAT(textsOf<DVNAchievementScene>(), IsEmpty());
        step();
        const Label* text = findLabel(achievementText(textKey));
        const Sprite* bubble = findSprite(bubbleKey);
        ASSERT_TRUE(text && bubble);
        EXPECT_EQ(centerOnScreen(*bubble).y < centerOnScreen(badge).y, below);
        // Two opposite corners of the text, mapped to the screen, must both lie on the bubble, so
        // the text fits inside it.
        for (const Point corner : {Point{0, 0}, text->contentSize().center() * 2}) {
            EXPECT_TRUE(bubble->hitTest(text->toScreen().apply(corner)));
        }
    }
}

TEST_F(HomeDialogs, BubbleAnswersOnlyTheEndOfATouchAndGoesWithItsPage) {
    launchToHome();
    tapButton("btn_achievement");
    const Point badge = centerOnScreen(*findSprite("1-0.png"));
    const Point nowhere{400, 2};
    // A touch that begins on the badge but ends elsewhere opens nothing. The reverse does, and a
    // later tap beside the badges leaves the bubble open.
    touch(TouchPhase::Began, badge);
    touch(TouchPhase::Ended, nowhere);
    EXPECT_FALSE(findSprite("duihuakuang_en"));

    touch(TouchPhase::Began, nowhere);
    touch(TouchPhase::Ended, badge);
    tap(nowhere);
    EXPECT_TRUE(findSprite("duihuakuang_en"));

    // It is still growing, and its text must not turn up on the next page.
    tapButton("btn_next");
    // Well past the 18 steps a bubble needs before its text shows.
    stepSeconds(1);
    EXPECT_FALSE(findSprite("duihuakuang_en"));
    EXPECT_THAT(textsOf<DVNAchievementScene>(), IsEmpty());
}

TEST_F(HomeDialogs, ExitDialogCancelsOrSavesAndEndsTheGame) {
    launchToHome();
    back();
    EXPECT_EQ(host().bannerState, 0);
    forgetOutput();
    // The back key closes this dialog with two clicks, where the others give one, and without an
    // animation to wait for.
    back();
    EXPECT_THAT(takeEffects(), ElementsAre(kClick, kClick));
    EXPECT_FALSE(find<QuitLayer>());

    back();
    tapButton("quit_button_cancel");
    EXPECT_EQ(front(), FORE_LAYER_NONE);
    EXPECT_FALSE(Director::get().hasEnded());

    // Changed just before leaving, so the amount can be in the save only if the exit button has
    // written it.
    states().setMoney(4321);
    back();
    tapButton("quit_button_exit");
    EXPECT_EQ(saved()->getMoney(), 4321);
    EXPECT_TRUE(Director::get().hasEnded());
}

}  // namespace
}  // namespace dorvane::test
