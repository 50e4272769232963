// The files in assets/ against what the game asks of them. Asking for a frame that no loaded atlas holds logs
// an error, and that fails the test, so most pictures need only be brought on show.
#include <filesystem>

#include "Classes/playfield/FishKinds.h"
#include "engine/audio/OggFile.h"
#include "engine/base/Files.h"
#include "tests/support/ScreenTest.h"

namespace dorvane::test {
namespace {

constexpr Rect kScreen{0, 0, Config::kDesignSize.width, Config::kDesignSize.height};

// Looks at the top of the asset directory, not into folders below it. Endings include the dot and
// must match in case.
std::vector<std::string> assetsEndingIn(std::initializer_list<std::string_view> endings) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DORVANE_ASSETS)) {
        if (std::ranges::count(endings, entry.path().extension().string()) > 0) {
            names.push_back(entry.path().filename());
        }
    }
    // Without this, a wrong directory or a mistyped ending would let the callers' loops pass with
    // nothing checked.
    EXPECT_FALSE(names.empty());
    return names;
}

// Built from two opposite corners, so it holds for nodes that are not rotated or mirrored on
// screen.
Rect boxOnScreen(const Node& node) {
    const Point from = node.toScreen().apply({0, 0});
    const Point to = node.toScreen().apply({node.contentSize().width, node.contentSize().height});
    return {from.x, from.y, to.x - from.x, to.y - from.y};
}

// Two opposite corners are enough for upright rectangles.
bool encloses(const Rect& outer, const Rect& inner) {
    return outer.contains({inner.x, inner.y}) && outer.contains({inner.maxX(), inner.maxY()});
}

// Boxes that merely touch do not overlap: one from 0 to 10 is clear of one that starts at 10.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

using AssetFiles = GameTest;

TEST_F(AssetFiles, EveryMappedNameIsAFrameOrAFile) {
    for (const std::string& list : assetsEndingIn({".plist"})) {
        // A list without a "frames" dictionary, such as a plain mapping, is no atlas. All atlases
        // are loaded before the first name is looked up, so it does not matter which of them holds
        // the frame.
        if (Dictionary::load(list).dictionary("frames")) SpriteFrameCache::get().addAtlas(list);
    }
    const Dictionary mapping = Dictionary::load("ResourcesMapping.plist");
    for (const std::string& key : mapping.keys()) {
        SCOPED_TRACE(key);
        const std::string* name = mapping.text(key);
        ASSERT_TRUE(name);
        // A miss is no error yet, since the name may stand for a file of its own.
        if (const SpriteFrame* frame = SpriteFrameCache::get().find(*name)) {
            // Texture coordinates run from 0 to 1 across the sheet.
            EXPECT_TRUE(encloses({0, 0, 1, 1}, frame->patch().uv)) << "it reaches beyond its sheet";
        } else {
            EXPECT_TRUE(std::filesystem::is_regular_file(files::assetPath(*name)));
        }
    }
}

// Many phones take no texture larger than this on a side, and show a larger one black.
constexpr int kPhoneTextureSide = 2048;

TEST_F(AssetFiles, EveryPictureSoundAndFontDecodesAndEveryPictureFitsAPhone) {
    for (const std::string& picture : assetsEndingIn({".png", ".jpg"})) {
        const auto image = Image::decode(files::assetPath(picture));
        // Ends the test at the first picture that does not decode, because the next line reads its
        // size. The sounds and fonts are checked with EXPECT, which goes on to the next file.
        ASSERT_TRUE(image) << picture;
        EXPECT_LE(std::max(image->info.width, image->info.height), kPhoneTextureSide) << picture;
    }
    for (const std::string& sound : assetsEndingIn({".ogg"})) {
        const auto file = engine::OggFile::open(sound);
        EXPECT_TRUE(file && !file->readAll().empty()) << sound;
    }
    for (const std::string& font : assetsEndingIn({".fnt"})) EXPECT_TRUE(BitmapFont::load(font)) << font;
}

// Opens the real dialogs and measures what is on show: each text must have its glyphs, fit its
// ground and keep clear of its neighbours. The tests state how many texts a panel has, so that a
// missing label is noticed as well as a misplaced one.
class AssetsOnShow : public ScreenTest {
protected:
    static AchievementManager& achievements() { return AchievementManager::defaultAchievementManager(); }

    void closeWithBackKey() {
        // The wait lets the closing finish before the caller opens or taps anything else.
        back();
        waitForDialog();
    }

    // Whole, since a label passes over a character that its font lacks, and within its ground and the screen.
    static void expectReadable(const Label& label, const Node& ground) {
        SCOPED_TRACE(label.text());
        EXPECT_FALSE(label.text().empty());
        const Ref<BitmapFont> font = BitmapFont::load("Cambria20.fnt");
        for (const char character : label.text()) {
            // A line break needs no glyph. The text is looked up byte by byte, so a character of
            // several bytes would be looked up as several.
            EXPECT_TRUE(character == '\n' || font->glyph(character)) << "no glyph for " << int{character};
        }
        EXPECT_TRUE(encloses(boxOnScreen(ground), boxOnScreen(label))) << "it sticks out of its ground";
        EXPECT_TRUE(encloses(kScreen, boxOnScreen(label))) << "it sticks out of the screen";
    }

    // Every text on the panel is readable, and clear of all else that stands there.
    static void expectTidyPanel(const Node* panel, int textCount) {
        // Ends this helper only; the calling test goes on.
        ASSERT_TRUE(panel);
        const std::vector<Node*> parts = partsOf(*panel);
        for (const Node* part : parts) {
            const auto* label = dynamic_cast<const Label*>(part);
            if (!label) continue;
            // Counts down to exactly 0. With two texts expected, a third label leaves -1 and a
            // missing one leaves 1.
            --textCount;
            expectReadable(*label, *panel);
            for (const Node* other : parts) {
                EXPECT_FALSE(other != label && overlap(boxOnScreen(*label), boxOnScreen(*other)))
                    << label->text() << " runs into something";
            }
        }
        EXPECT_EQ(textCount, 0);
    }

    // Taps each slot of both pages of the open list, and closes it.
    void expectBubblesFit(int tier) {
        constexpr int kSlotsPerPage = 6;
        for (int slot = 0; slot < 2 * kSlotsPerPage; ++slot) {
            const auto code = static_cast<ACHIEVEMENT_CODES>(slot);
            // Slots 0 to 5 are on the first page and 6 to 11 on the second, so the page is turned
            // once, before slot 6.
            if (slot == kSlotsPerPage) tapButton("btn_next");
            const Sprite* badge = findSprite(
                slot < kAchievementCount ? AchievementManager::getAchImgName(code, tier) : "keng_comingsoon");
            ASSERT_TRUE(badge) << slot;
            tap(*badge);
            waitForDialog();

            // The bubble and its text lie over all else on the panel.
            const std::vector<Node*> parts = partsOf(*badge->parent());
            // Parts are taken to come in drawing order, so the last is the text and the one before
            // it the bubble. If the last is no label, the cast throws and the test fails.
            const auto& text = dynamic_cast<const Label&>(*parts.back());
            EXPECT_EQ(text.text(), achievements().getAchInfo(code, tier));
            expectReadable(text, *parts[parts.size() - 2]);
        }
        tapButton("btn_close");
    }

private:
    // A menu is as large as the screen, so its buttons stand in for it.
    static std::vector<Node*> partsOf(const Node& panel) {
        // Keeps the direct children of the panel, and the buttons whose menu is a direct child.
        // The menus themselves are left out, or they would overlap every text.
        std::vector<Node*> parts = shown<Node>();
        std::erase_if(parts, [&panel](const Node* node) {
            const Node* holder = dynamic_cast<const MenuItem*>(node) ? node->parent() : node;
            return holder->parent() != &panel || dynamic_cast<const Menu*>(node) != nullptr;
        });
        return parts;
    }
};

// Takes every mission through three states, given up, under way and at its target, and opens the
// dialog afresh in each. The two texts of the panel are checked every time.
TEST_F(AssetsOnShow, EveryMissionHasItsPictureAndATextThatFitsInEveryState) {
    startInEmptySea();
    const auto expectDialog = [this](std::string_view panelKey, int textCount) {
        play().popupMissionScene();
        waitForDialog();
        expectTidyPanel(findSprite(panelKey), textCount);
        closeWithBackKey();
    };
    for (int number = MISSION_RELEASE_MERMAID; number <= MISSION_USE_GUN_7; ++number) {
        SCOPED_TRACE(number);
        const auto code = static_cast<MISSION_CODES>(number);
        MissionManager::startMission(code);
        // Started first, so that there is a mission to give up.
        MissionManager::giveupMission();
        expectDialog("task_dailymission", 2);
        MissionManager::startMission(code);
        expectDialog("task_dailymission", 2);
        MissionManager::updateMission(code, MissionManager::getMissionInfo(code).target);
        expectDialog("task_dailymission", 2);
    }
    // The loop has left the last mission at its target. Handing it in brings up a different panel,
    // with a single text.
    MissionManager::submitMission();
    expectDialog("task_over", 1);
}

// Goes up the tiers in order, keeping the progress made so far. A round starts at home, opens the
// list in play, then returns home to open it there, which leaves the next round where it needs to
// begin.
TEST_F(AssetsOnShow, EveryAchievementHasItsBadgeAndTextsThatFitAtEveryTierOnBothScreens) {
    startAtHome();
    for (int tier = ACHIEVEMENT_TIER_NONE; tier <= ACHIEVEMENT_TIER_3; ++tier) {
        SCOPED_TRACE(format("tier %d", tier));
        tapButton("btn_play");
        // In the round without a tier nothing is unlocked, so only the two lists are looked at.
        for (int number = 0; number < kAchievementCount && tier != ACHIEVEMENT_TIER_NONE; ++number) {
            const auto code = static_cast<ACHIEVEMENT_CODES>(number);
            achievements().updateAchNum(code, achievements().getAchievementInfo(code)->getCurTagNum(tier));
            // The unlock dialog is not opened by the test. It has to appear by itself once the
            // tier's number is reported, within the steps that stepUntil allows.
            ASSERT_TRUE(stepUntil([] { return front() == FORE_LAYER_UNLOCK_ACH; }));
            waitForDialog();
            expectTidyPanel(findSprite(format("unclock_ach_%d", tier)), 2);
            closeWithBackKey();
        }
        play().popupAchScene();
        expectBubblesFit(tier);

        leaveForHome();
        tapButton("btn_achievement");
        expectBubblesFit(tier);
    }
}

// A frame that was packed into one sea's atlas by mistake is missed only in the others.
class AssetsOfASea : public AssetsOnShow, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // The sea is chosen in the player's state before the home screen starts, and the fish
        // limit is set before play begins, so that the play screen is built with both.
        startAtHome([](GameStates& player) { player.setGameScene(GetParam()); });
        config().setFishNumMax(-1);
        tapButton("btn_play");
        waitForBars();
    }
};

TEST_P(AssetsOfASea, HoldEveryCreatureCannonAndReward) {
    for (int kind = FISH_NEMO; kind <= FISH_GOLD_WHALE; ++kind) {
        // Creating the creature is the real check, as a missing frame logs an error. The
        // comparison shows that the kind asked for was made.
        EXPECT_EQ(DVNFishesGroup::CreateFishByType(kind, play())->getFishType(), kind);
    }
    play().getRewardMoney(1);
    play().getRewardMoney(100);
    // Energy is filled and one step passes before the missile button is tapped; the tap on the
    // middle of the screen comes after it.
    states().setEnergy(config().getEnergyMax());
    step();
    tapButton("play_btn_missile");
    tap(kScreen.size().center());
    // Waits for this one picture of the explosion to come on show.
    EXPECT_TRUE(stepUntil([] { return findSprite("play_explode_22") != nullptr; }));

    for (int level = 1; level <= kGunLevels; ++level) {
        play().gun().ChangeGun(level, PLAY_GUN_NORMAL);
        play().gun().ShootOut();
    }
    // No step passes between the shots, so all bullets are still there to be counted. A level that
    // did not fire would leave the count short.
    EXPECT_EQ(std::ssize(play().bullets()), kGunLevels);
    play().fishesGroup().PlayLevelUpAnimat();
    // Gives the animation time to ask for its frames, as a missing one is noticed only then.
    stepSeconds(2);
}

TEST_P(AssetsOfASea, HoldEveryDialogOfPlay) {
    // The mermaid's dialog needs a live one to refer to, so she is added before any dialog opens.
    DVNFishObj& mermaid = play().fishesGroup().addFish(FISH_MERMAID, 0, play());
    // Pairs the picture that proves a dialog is on show with the call that opens it. The calls are
    // stored, not made, until the loop below reaches them.
    const std::pair<std::string_view, std::function<void()>> dialogs[] = {
        {"pause", [] { play().popupPauseScene(); }},
        {"stats_bg_normal", [] { play().popupStatsScene(); }},
        {"Achievement", [] { play().popupAchScene(); }},
        {"task_dailymission", [] { play().popupMissionScene(); }},
        {"offline", [] { play().popupBonusScene(); }},
        {"unlock_level8", [] { play().popupUnlockScene(8); }},
        {"unlock_level9", [] { play().popupUnlockScene(9); }},
        {"unlock_level10", [] { play().popupUnlockScene(10); }},
        {"unclock_ach_1", [] { play().popupUnlockAchScene(ACHIEVEMENT_LEVEL); }},
        {"mermaid", [&mermaid] { play().popupMermaidScene(&dynamic_cast<DVNFishMermaid&>(mermaid)); }},
        {"turntable", [] { play().popupTurntable(); }},
    };
    for (const auto& [picture, open] : dialogs) {
        open();
        waitForDialog();
        EXPECT_TRUE(findSprite(picture)) << picture;
        // Closed before the next one opens, so that dialogs do not pile up and the back key
        // reaches the right one.
        closeWithBackKey();
    }
}

// The end of the range is left out: with 3 seas the parameters would be 0, 1 and 2. Both tests
// above run once for each.
INSTANTIATE_TEST_SUITE_P(Each, AssetsOfASea, testing::Range(0, kSeaCount));

}  // namespace
}  // namespace dorvane::test
