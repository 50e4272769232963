// The application object with its splash, its sound and its calls into the host.
#include "Classes/core/Assets.h"
#include "Classes/core/SplashScene.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Director.h"
#include "tests/support/GameTest.h"

namespace dorvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;
using GameAppTest = GameTest;

// The save holds four launches before the game starts, so the 5 shows both that the save was read
// and that launching added one to it.
TEST_F(GameAppTest, LaunchStartsTheMusicAndShowsTheSplashForASecond) {
    prepareSave([](GameStates& player) { player.setLaunchCount(4); });
    launch();
    EXPECT_EQ(states().getLaunchCount(), 5);
    EXPECT_EQ(states().getMoney(), 500);
    EXPECT_EQ(config().getGlobalLightPos(), (Point{270, 480}));
    EXPECT_EQ(sounds().preloaded.size(), 14U);
    EXPECT_TRUE(sounds().musicPlaying);
    EXPECT_THAT(takeHostCalls(), ElementsAre("setADStates 0"));

    // The scene is still there after 59 steps and gone after the sixtieth, which pins the splash's
    // length to the exact frame.
    step(59);
    ASSERT_NE(findSprite("splash.png"), nullptr);
    EXPECT_EQ(findSprite("splash.png")->position(), (Point{400, 240}));
    // This reference keeps the texture alive after the splash scene has gone, so that it can still
    // be asked about. Once the cache is emptied too, isShared() must be false: this reference is
    // then the last one.
    const Ref<Texture> splash = &findSprite("splash.png")->frame()->texture();
    step();
    EXPECT_EQ(find<SplashScene>(), nullptr);
    // Once the home screen has emptied the cache, nothing may hold the picture that is never shown again.
    TextureCache::get().removeAll();
    EXPECT_FALSE(splash->isShared());
    // The same scene object has to be in place three seconds later, so the splash hands over once
    // and nothing replaces the home screen afterwards.
    const Node* home = scene();
    stepSeconds(3);
    EXPECT_EQ(scene(), home);
}

// The clock runs 500 seconds, then 100 in the background, then 36000 in the game, so it ends at
// kStartTime + 36600. The close time first saved, kStartTime + 500, has to move on by the ten
// hours played to kStartTime + 36500, which leaves exactly the 100 seconds away uncounted.
TEST_F(GameAppTest, TheBackgroundSavesTheCloseTimeOfAnUnclaimedAbsenceAndTheForegroundRestartsTheMusic) {
    launch();
    // Cleared by hand, so that the true read after going to the background can only have been set
    // there.
    config().setIsOffline(false);
    states().setMoney(77);
    advanceClock(500);
    // Drops what launching did to the sound, because the list below is compared whole and in
    // order.
    sounds().controls.clear();

    enterBackground();
    EXPECT_TRUE(Director::get().isPaused());
    EXPECT_TRUE(config().getIsOffline());
    EXPECT_EQ(saved()->getMoney(), 77);
    EXPECT_EQ(saved()->getCloseTime(), kStartTime + 500);

    advanceClock(100);
    enterForeground();
    EXPECT_FALSE(Director::get().isPaused());
    // The order matters: the music stops before the output is paused, and the output is back
    // before the music is started again.
    EXPECT_THAT(sounds().controls, ElementsAre("stopMusic", "pauseMusic", "pauseOutput", "resumeOutput",
                                               "resumeMusic", "playMusic"));

    // No screen has counted the time away, so closing the window now must not cut it short, nor make the
    // hours in the game count as time away.
    advanceClock(36000);  // ten hours
    shutDown();
    EXPECT_EQ(saved()->getCloseTime(), now() - 100);
    EXPECT_EQ(saved()->getLaunchCount(), 1);
}

// Two reasons for silence are kept apart: the saved switch, which blocks even a direct request to
// play, and a pause, which has to outlast a loss and return of focus while the switch is on.
TEST_F(GameAppTest, TheMusicStaysOffWhileItsSwitchIsOrItWasPaused) {
    prepareSave([](GameStates& player) { player.setIsMusic(false); });
    launch();
    enterBackground();
    enterForeground();
    app().sound().playSoundBackground();
    // The controls have not been cleared since the launch, so this covers the launch, the return
    // to the foreground and the direct call together.
    EXPECT_THAT(sounds().controls, testing::Not(testing::Contains("playMusic")));
    EXPECT_FALSE(app().sound().isPlaySound());

    app().setIsMusicOn(true);
    EXPECT_TRUE(sounds().musicPlaying && app().sound().isPlaySound());
    app().pauseBackgroundSound();
    app().resignActive();
    app().becomeActive();
    EXPECT_FALSE(sounds().musicPlaying);
}

TEST_F(GameAppTest, EachEffectPlaysItsOwnSoundWhileTheSwitchIsOn) {
    // Pointers to the member functions let one loop call each effect and compare it with the key
    // it should have played.
    const std::pair<void (Sound::*)(), const char*> effects[] = {
        {&Sound::playBtnClickSound, "sound_button"},        {&Sound::playTimeTickSound, "sound_daojishi"},
        {&Sound::playTimeOutSound, "sound_timeout"},        {&Sound::playLaunchSound, "sound_fashe"},
        {&Sound::playNoMoneySound, "sound_jinbidie"},       {&Sound::playFishNetSound, "sound_fishnet"},
        {&Sound::playUseMissileSound, "sound_lodjg"},       {&Sound::playExplodeSound, "sound_jiguangpao"},
        {&Sound::playGetCoinSound, "sound_huodejinbi"},     {&Sound::playBubbleSound, "sound_shuipao"},
        {&Sound::playMermaidSound, "sound_meirenyu"},       {&Sound::playGunFrameSound, "sound_paojiamusic"},
        {&Sound::playAchievementSound, "sound_achievement"}};
    launch();
    for (const auto& [play, key] : effects) {
        (app().sound().*play)();
        // Taking the effects also empties the list, so each pass sees the sound of its own call
        // and would notice a second one.
        EXPECT_THAT(takeEffects(), ElementsAre(key));
        EXPECT_THAT(sounds().preloaded, testing::Contains(assets::name(key)));
    }

    // Turning the switch off also has to silence effects that are already playing, not just refuse
    // new ones.
    app().setIsSoundOn(false);
    EXPECT_EQ(sounds().controls.back(), "stopAllEffects");
    app().sound().playBtnClickSound();
    EXPECT_THAT(takeEffects(), IsEmpty());
}

// A negative amount is a purchase that failed: no coins and no save. Zero still counts as paid and
// gives result 1, and 250 takes the saved money from 500 to 750. The failure at the end shows that
// the result falls back to 0 and does not keep the earlier success.
TEST_F(GameAppTest, OnlyAPaidPurchaseAddsCoinsAndSaves) {
    launch();
    app().purchaseFinished(-1);
    EXPECT_EQ(states().getMoney(), 500);
    EXPECT_THAT(directory().names(), IsEmpty());

    app().purchaseFinished(0);
    EXPECT_EQ(app().getPurchaseResult(), 1);
    app().purchaseFinished(250);
    EXPECT_EQ(saved()->getMoney(), 750);
    app().purchaseFinished(-1);
    EXPECT_EQ(app().getPurchaseResult(), 0);
}

TEST_F(GameAppTest, TheBannersPositionChoosesItsPlace) {
    launch();
    // The first pair spells out its type because the bare braces after it take theirs from it. The
    // last two positions differ by half a unit in x, so 20 still gives state 1 while 20.5 gives 2,
    // and rounding the coordinate to an integer would fail.
    for (const auto& [position, state] : {std::pair{Point{400, 0}, 3}, {{20, 5}, 1}, {{20.5F, 5}, 2}}) {
        app().setAd(true, position);
        EXPECT_EQ(host().bannerState, state);
        EXPECT_TRUE(app().getIsAdShow());
        app().setAd(false, position);
        EXPECT_EQ(host().bannerState, 0);
        EXPECT_FALSE(app().getIsAdShow());
    }
}

TEST_F(GameAppTest, ActionsReachTheHost) {
    launch();
    takeHostCalls();
    app().playShakeEffect();
    // With the switch off the second call must not reach the host, which is why the list below
    // holds a single shake.
    states().setIsShake(false);
    app().playShakeEffect();
    app().openRateUS();
    app().openMoreGame();
    // The variable is set between two equal calls, so the host has to be looked up on each call.
    // Before that the address is empty, and the host is still asked to open it.
    setenv("DORVANE_WEB_HOST", "maker.test:81", 1);
    app().openMoreGame();
    EXPECT_THAT(takeHostCalls(),
                ElementsAre("shake", "openURL market://details?id=com.qintorra.games.dorvane", "openURL ",
                            "openURL http://maker.test:81/moregames/index.html"));
}

TEST_F(GameAppTest, ACallThatLeavesTheGameIsLoggedFirst) {
    launch();
    takeHostCalls();
    // Log lines go into the same list as the host's calls, which makes the order between the two
    // kinds visible.
    setLogSink([this](LogLevel, std::string_view line) { host().calls.emplace_back(line); });
    app().showInterAD();
    app().openURL("u");
    EXPECT_THAT(takeHostCalls(), ElementsAre("show intAd", "showInterAd", "=========isHave=true",
                                             "=========url=u", "openURL u"));
}

TEST_F(GameAppTest, QueriesFallBackWhenTheHostLacksThem) {
    // The version becomes part of the save's file name with its dot turned into an underscore, so
    // 2.5 appears there as 2_5.
    host().version = "2.5";
    launch();
    states().FlushGameData();
    EXPECT_THAT(directory().names(), testing::Contains("GameData_2_5_0_4.xml"));

    // From here on the host has no version to give, and each query has to answer with its own
    // fallback.
    host().version.reset();
    EXPECT_EQ(app().getCurrentAppVersion(), "1.0");
    EXPECT_EQ(app().checkSupportIAB(), -1);
    EXPECT_EQ(app().getInstalledAppList(), std::nullopt);

    // Each # separates two entries, so neighbouring or leading ones give empty names, but nothing
    // is added after the last: the four entries are empty, a, empty and b.
    host().installedApps = "#a##b#";
    EXPECT_THAT(app().getInstalledAppList(), Optional(ElementsAre("", "a", "", "b")));
}

}  // namespace
}  // namespace dorvane::test
