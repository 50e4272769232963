// The promotion banner and the exit dialog's picture, fed by a real server.
#include <algorithm>
#include <set>

#include "Classes/core/Settings.h"
#include "Classes/popups/QuitLayer.h"
#include "Classes/popups/RecommendLayer.h"
#include "Classes/popups/Ui.h"
#include "engine/base/Files.h"
#include "tests/popups/DialogTest.h"
#include "tests/support/HttpServer.h"

namespace dorvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The banner picks an app once in this many steps, which make twenty seconds.
constexpr int kBeatSteps = 20 * kStepsPerSecond;
constexpr Point kOnIcon{5, 475};
const std::string kFixedLink = std::string("openURL ") + settings::kExitStoreLink;

// Keeps a feed and the pictures it names on a local server. Apps have to be added before
// launchOnline, which builds the feed from them; waitForAnswer then runs the game until the first
// pick has loaded.
class Promotion : public DialogTest {
protected:
    // Any two pictures of unlike size and shape will do.
    const std::string tiny_ = *files::read(files::assetPath("effext_net.png"));
    const std::string wide_ = *files::read(files::assetPath("quit_button_exit.png"));

    void addApp(const std::string& id, const std::string& icon, const std::string& large) {
        server_.serve("/" + id + ".png", icon);
        server_.serve("/" + id + "-large.png", large);
        apps_ +=
            format(R"(%s{"id":"%s","name":"","type":"1","description":"","icon":"%s","icon346x200":"%s",)"
                   R"("url":"store://%s"})",
                   apps_.empty() ? "" : ",", id.c_str(), server_.url("/" + id + ".png").c_str(),
                   server_.url("/" + id + "-large.png").c_str(), id.c_str());
    }

    std::string feed() const { return R"({"apps":[)" + apps_ + "]}"; }

    // The banner is taken from the scene, since its accessor would make it pick again.
    void launchOnline() {
        server_.serve(HttpServer::kFeedPath, feed());
        // Feed and host must both be in place before the launch, because the game asks for the
        // feed as it starts.
        server_.becomeWebHost();
        launchToHome();
        banner_ = dynamic_cast<RecommendLayer*>(scene()->children().back().get());
        ASSERT_TRUE(banner_);
    }

    void waitForAnswer() {
        ASSERT_TRUE(stepUntilLoaded([this] { return banner_->getisloadFinished(); }));
    }

    Calls linksOpenedBy(Point point) {
        // Drops earlier calls and sounds, so the answer holds this tap's links alone and
        // takeEffects afterwards tells of the same tap.
        forgetOutput();
        tap(point);
        return takeHostCalls();
    }

    Rect iconBox() const { return ui::boxOf(dynamic_cast<Sprite&>(*banner_->children().front())); }

    HttpServer server_;
    std::string apps_;
    RecommendLayer* banner_ = nullptr;
};

TEST_F(Promotion, IconsOfAnySizeTakeTurnsInOneBoxAndOpenTheirOwnLink) {
    addApp("tiny", tiny_, tiny_);
    addApp("wide", wide_, wide_);
    ASSERT_NO_FATAL_FAILURE(launchOnline());
    EXPECT_THAT(linksOpenedBy(kOnIcon), IsEmpty());

    std::set<std::string> seen;
    // A pick may fall on the same app again, so up to 30 beats are allowed for both to turn up.
    for (int beat = 0; beat < 30 && seen.size() < 2; ++beat, step(kBeatSteps)) {
        ASSERT_NO_FATAL_FAILURE(waitForAnswer());
        const std::string id = banner_->showAppInfo()->id;
        seen.insert(id);
        ASSERT_EQ(banner_->children().size(), 1U);
        const Rect box = iconBox();
        EXPECT_NEAR(box.x, 0, 1e-3);
        EXPECT_NEAR(box.maxY(), 480, 1e-3);
        EXPECT_NEAR(std::max(box.width, box.height), 72, 1e-3);
        // The corner itself still belongs to the icon and one unit further right does not, so the
        // touch area follows the picture's shape and not the whole box of 72 units.
        EXPECT_THAT(linksOpenedBy({box.maxX(), box.y}), ElementsAre("openURL store://" + id));
        EXPECT_THAT(linksOpenedBy({box.maxX() + 1, box.y}), IsEmpty());
    }
    EXPECT_EQ(seen.size(), 2U);
}

TEST_F(Promotion, OnlyOtherAppsOfTheGamesKindAreCandidates) {
    ASSERT_NO_FATAL_FAILURE(launchOnline());
    const std::string own = settings::kAppId;
    using Apps = std::vector<std::pair<std::string, std::string>>;  // id and type
    // Without an entry of its own the game takes all apps. Its own entry of type 1 keeps c and d,
    // whatever their types; one of type 2 drops e, of type 1, and keeps f. Only the first own
    // entry is taken out, so a second one stays a candidate.
    const std::pair<Apps, std::vector<std::string>> cases[] = {
        {{{"a", "1"}, {"b", "2"}}, {"a", "b"}},
        {{{"c", "2"}, {own, "1"}, {"d", "3"}}, {"c", "d"}},
        {{{"e", "1"}, {own, "2"}, {"f", "2"}, {own, "2"}}, {"f", own}},
        {{{own, "3"}, {"g", "1"}}, {"f", own}},  // nobody is left, so the list stays
    };
    // The banner keeps its list from case to case; the last case relies on that, expecting the
    // result of the third.
    for (const auto& [apps, expected] : cases) {
        RecommendFeed feed;
        for (const auto& [id, type] : apps) feed.apps.push_back({.id = id, .type = type});
        banner_->recommendInfoRequestSucess(feed);
        std::vector<std::string> candidates;
        for (const RecommendApp& app : banner_->getAppList()) candidates.push_back(app.id);
        EXPECT_EQ(candidates, expected);
    }
}

TEST_F(Promotion, CachedIconIsHiddenAndDeafUntilTheFirstBeat) {
    addApp("a", tiny_, wide_);
    // Feed and pictures lie in the game's directory before the launch, so the server must not be
    // asked at all. Even so, the icon can be neither seen nor pressed one step before the first
    // beat.
    directory().write("json.text", feed());
    directory().write("a.png", tiny_);
    directory().write("a-large.png", wide_);
    ASSERT_NO_FATAL_FAILURE(launchOnline());
    step(kBeatSteps - 1);
    EXPECT_FALSE(banner_->isVisible());
    EXPECT_THAT(linksOpenedBy(kOnIcon), IsEmpty());
    step();
    EXPECT_THAT(linksOpenedBy(kOnIcon), ElementsAre("openURL store://a"));
    EXPECT_THAT(server_.requests(), IsEmpty());
}

TEST_F(Promotion, BrokenIconLeavesTheLastOneAndAnUnansweredPickWaitsThreeBeats) {
    addApp("good", tiny_, wide_);
    ASSERT_NO_FATAL_FAILURE(launchOnline());
    ASSERT_NO_FATAL_FAILURE(waitForAnswer());
    const RecommendApp good = banner_->getAppList().front();

    RecommendApp broken = good;
    broken.id = "broken";
    // Half of the bytes make a file that exists but cannot be decoded. The icon shown before must
    // stay, along with its link.
    broken.iconName = directory().write("broken.png", tiny_.substr(0, tiny_.size() / 2));
    banner_->setAppList({broken});
    step(kBeatSteps);
    EXPECT_THAT(linksOpenedBy(kOnIcon), ElementsAre("openURL store://good"));

    RecommendApp next = good;
    next.id = "next";
    banner_->setAppList({next});
    // Makes the banner believe that a pick is still loading. It waits through two beats with the
    // good app on show, and at the third it gives up and picks next.
    banner_->setisloadFinished(false);
    step(2 * kBeatSteps);
    EXPECT_EQ(banner_->showAppInfo()->id, "good");
    step(kBeatSteps);
    EXPECT_EQ(banner_->showAppInfo()->id, "next");
}

TEST_F(Promotion, APictureTooBigForItsBoxIsNotShownThoughALargerBoxTakesIt) {
    // 1600 x 960 pixels: more than a 72-unit icon is worth, not more than the exit dialog's picture.
    const std::string big = *files::read(files::assetPath("splash.png"));
    addApp("a", tiny_, big);
    ASSERT_NO_FATAL_FAILURE(launchOnline());
    ASSERT_NO_FATAL_FAILURE(waitForAnswer());
    back();
    EXPECT_TRUE(findSprite("a-large.png"));
    back();

    RecommendApp bigIcon = banner_->getAppList().front();
    bigIcon.id = "big";
    bigIcon.iconName = directory().write("big.png", big);
    banner_->setAppList({bigIcon});
    step(kBeatSteps);
    // The refused icon must still count as finished, or the banner would go on waiting for it; the
    // app on show stays a.
    EXPECT_TRUE(banner_->getisloadFinished());
    EXPECT_EQ(banner_->showAppInfo()->id, "a");
}

TEST_F(Promotion, BannerGoesFromTheHomeScreenToEachDialogThatCarriesItAndBack) {
    addApp("a", tiny_, wide_);
    ASSERT_NO_FATAL_FAILURE(launchOnline());
    ASSERT_NO_FATAL_FAILURE(waitForAnswer());
    enterPlay();
    // Gives the level achievement some progress for the notice among the openers to show.
    AchievementManager::defaultAchievementManager().updateAchNum(ACHIEVEMENT_LEVEL, 10);
    const std::function<void()> openers[] = {
        [] { play().popupUnlockAchScene(ACHIEVEMENT_LEVEL); }, [] { play().popupUnlockScene(8); },
        [] { play().popupMissionScene(); }, [] { play().popupPauseScene(); }};
    for (const auto& open : openers) {
        open();
        // The last child is drawn on top and the banner must be it, or the panel could cover the
        // icon. It is one banner that moves: it loses its parent as soon as the back key is
        // pressed, before the dialog has shrunk away.
        EXPECT_EQ(banner_->parent()->children().back(), banner_) << "over the panel";
        EXPECT_THAT(linksOpenedBy(kOnIcon), ElementsAre("openURL store://a"));
        back();
        EXPECT_FALSE(banner_->parent());
        EXPECT_THAT(linksOpenedBy(kOnIcon), IsEmpty());
        finishAnimation();
    }
    back();
    finishAnimation();
    pressAndWait("btn_menu");
    EXPECT_EQ(banner_->parent(), scene());
    EXPECT_THAT(linksOpenedBy(kOnIcon), ElementsAre("openURL store://a"));
}

TEST_F(Promotion, ExitDialogFitsTheAppsPictureAndOpensItsLink) {
    addApp("a", tiny_, wide_);
    ASSERT_NO_FATAL_FAILURE(launchOnline());
    ASSERT_NO_FATAL_FAILURE(waitForAnswer());
    back();
    ASSERT_TRUE(findSprite("a-large.png"));
    const Rect box = ui::boxOf(*findSprite("a-large.png"));
    // The picture is scaled evenly until one side fills the box of 346 by 200; the larger of the
    // two ratios is then 1 and the other at most 1.
    EXPECT_NEAR(std::max(box.width / 346, box.height / 200), 1, 1e-5);
    EXPECT_THAT(linksOpenedBy({box.x - 1, box.y}), IsEmpty());
    EXPECT_THAT(linksOpenedBy({box.x, box.y}), ElementsAre("openURL store://a"));
    EXPECT_THAT(takeEffects(), IsEmpty());
    EXPECT_EQ(front(), FORE_LAYER_NONE);

    back();
    // The button opens the same link as the picture and closes the dialog too, but it clicks,
    // while the picture is silent.
    EXPECT_THAT(linksOpenedBy(centerOnScreen(*findButton("quit_button_try"))),
                ElementsAre("openURL store://a"));
    EXPECT_EQ(takeEffects(), Calls{kClick});
    EXPECT_FALSE(find<QuitLayer>());
}

TEST_F(Promotion, ExitDialogFallsBackOnItsOwnPictureAndLink) {
    addApp("a", tiny_, "not a picture");
    ASSERT_NO_FATAL_FAILURE(launchOnline());
    // The first round opens the dialog before the banner has loaded, the second after it. With a
    // large picture that cannot be decoded, both must show the built-in one with the fixed link.
    for (const bool bannerShown : {false, true}) {
        if (bannerShown) {
            ASSERT_NO_FATAL_FAILURE(waitForAnswer());
        }
        back();
        const Sprite* picture = findSprite("quit_bg_quitGame");
        ASSERT_TRUE(picture);
        EXPECT_THAT(linksOpenedBy(centerOnScreen(*picture)), ElementsAre(kFixedLink));
        EXPECT_EQ(front(), FORE_LAYER_NONE);
    }
}

}  // namespace
}  // namespace dorvane::test
