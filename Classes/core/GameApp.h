// The application object. It owns the services that last as long as the game, runs the launch sequence,
// follows the application into the background and back, and is the game's only way to its host.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/core/Config.h"
#include "Classes/core/GameStates.h"
#include "Classes/core/HostActivity.h"
#include "Classes/core/NetStates.h"
#include "Classes/core/Prelude.h"
#include "Classes/core/Property.h"
#include "Classes/core/Sound.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"

namespace dorvane {

class GameApp : public Application {
public:
    using HomeScreenMaker = std::function<Ref<Node>()>;

    // There is one at a time, and the host must outlive it.
    GameApp(HostActivity& host, HomeScreenMaker homeScreenMaker);
    // Notes the close time and saves.
    ~GameApp() override;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    static GameApp& shared();
    // A new home screen, ready to be run as a scene.
    static Ref<Node> makeHomeScreen();

    // The first three exist from launch() on.
    Config& config() { return *config_; }
    Sound& sound() { return *sound_; }
    GameStates& states() { return *states_; }
    NetStates& netStates() { return netStates_; }

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;
    // For a host that tells a loss of focus from a trip to the background; the time away earns no bonus.
    void resignActive();
    void becomeActive();

    // The host's report on a purchase: the coins bought, or a negative number when it failed.
    void purchaseFinished(int coins);

    // The seconds that the offline bonus pays for: those spent in the background or closed since a screen
    // last counted them, and none of those in the game between. Counted, they are spent.
    TimeStamp countTimeAway();

    // The switches take effect at once.
    bool getIsMusicOn() const { return states_->getIsMusic(); }
    void setIsMusicOn(bool on);
    bool getIsSoundOn() const { return states_->getIsSound(); }
    void setIsSoundOn(bool on);

    void playBackgroundSound();
    void pauseBackgroundSound();
    void stopBackgroundSound();

    // What the host does for the game. Whatever it lacks does nothing.
    int checkSupportIAB();  // -1 when the host cannot tell
    void buyChips(float value);
    // The advertising banner goes to whichever of the host's three places the position stands for.
    void setAd(bool show, Point position);
    void showInterAD();
    void contactUs();
    // Vibrates if the switch is on; how long and how hard is up to the host.
    void playShakeEffect(float duration = 0, float strength = 0);
    std::optional<std::vector<std::string>> getInstalledAppList();
    void openURL(const std::string& url);
    void openMoreGame();
    void openRateUS();
    std::string getCurrentAppVersion();
    // Where downloads are kept. Ends in "/".
    std::string getAppImageSavePath() const;

    // Neither host has these.
    void setAdmobEnableTouch(bool /*enabled*/) {}
    void setAutoLockScreenEnable(bool /*enabled*/) {}
    void getGoodsItemNumber() {}
    void openCoinCar() {}

    DORVANE_PROPERTY(std::string, AppID);       // also the saves' password, so never to be logged
    DORVANE_PROPERTY(bool, IsAdShow);           // the banner was last asked to show
    DORVANE_PROPERTY(bool, isShowSkip);         // the rate prompt has been offered in this run
    DORVANE_PROPERTY(int, PurchaseResult);      // 1 when the last purchase went through
    DORVANE_PROPERTY(int, WapGoodsItemNumber);  // as last reported by the host
    DORVANE_PROPERTY(bool, isDisplayContinue);
    DORVANE_PROPERTY(bool, isNeedUndo);
    DORVANE_PROPERTY(int, curGameEndTime);
    DORVANE_PROPERTY(int, curGameEndScore);
    DORVANE_PROPERTY(bool, curGameNewRecord);
    DORVANE_PROPERTY(bool, isNeedShowAdMob);
    DORVANE_PROPERTY(Size, ScreenSize);

private:
    void clearRunFlags();
    void noteDeparture();
    void noteReturn();
    bool wantsMusic() const;

    HostActivity& host_;
    HomeScreenMaker homeScreenMaker_;
    std::unique_ptr<Config> config_;
    std::unique_ptr<Sound> sound_;
    std::unique_ptr<GameStates> states_;
    NetStates netStates_;
    // The game starts as a return from its last run, which ended at the saved close time.
    bool isAway_ = true;
    TimeStamp departedAt_ = 0;
    TimeStamp timeAway_ = 0;  // of the absences that no screen has counted yet, while the offline flag is set
};

}  // namespace dorvane
