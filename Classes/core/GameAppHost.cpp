// GameApp's calls into the host.
#include "Classes/core/GameApp.h"

#include "Classes/core/Settings.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

// Carries the game's requests to host_, putting a fallback in place of an empty answer where the
// caller needs a plain value, and turning a banner position into one of four states.
enum BannerState { kBannerHidden = 0, kBannerLeft = 1, kBannerTop = 2, kBannerBottom = 3 };

// The bottom is tested first, so (10, 0) is the bottom; off it, x = 20 still counts as left and x
// = 21 as top.
BannerState bannerStateAt(Point position) {
    constexpr float kLeftMargin = 20;
    if (position.y == 0) return kBannerBottom;
    return position.x > kLeftMargin ? kBannerTop : kBannerLeft;
}

}  // namespace

int GameApp::checkSupportIAB() {
    return host_.checkSupportIAB().value_or(-1);
}

void GameApp::buyChips(float value) {
    host_.buyChips(value);
}

// When hiding, the position is ignored.
void GameApp::setAd(bool show, Point position) {
    host_.setADStates(show ? bannerStateAt(position) : kBannerHidden);
    setIsAdShow(show);
}

void GameApp::showInterAD() {
    // The answer only picks the log text; the request goes out either way.
    log(LogLevel::Info, host_.hasShowInterAd() ? "show intAd" : "intAd error");
    host_.showInterAd();
}

void GameApp::contactUs() {
    host_.contactUs();
}

void GameApp::playShakeEffect(float /*duration*/, float /*strength*/) {
    // Reads states_, so it must not run before launch().
    if (states_->getIsShake()) host_.shake();
}

std::optional<std::vector<std::string>> GameApp::getInstalledAppList() {
    const std::optional<std::string> list = host_.getInstalledAppList();
    if (!list) return std::nullopt;
    return Config::componentByChar(*list, '#');
}

void GameApp::openURL(const std::string& url) {
    if (host_.hasOpenURL()) {
        log(LogLevel::Info, "=========isHave=true");
        log(LogLevel::Info, "=========url=" + url);
    } else {
        log(LogLevel::Info, "=========isHave=false");
    }
    host_.openURL(url);
}

void GameApp::openMoreGame() {
    openURL(settings::webUrl("/moregames/index.html"));
}

void GameApp::openRateUS() {
    openURL(std::string("market://details?id=") + settings::kPackageId);
}

std::string GameApp::getCurrentAppVersion() {
    // The save store builds file names from this, "1.2" becoming "1_2_0".
    return host_.getVersion().value_or(settings::kVersion);
}

std::string GameApp::getAppImageSavePath() const {
    // The saves share this directory, and the store takes visible files with "GameData" in their
    // names for saves.
    return files::writableDirectory();
}

}  // namespace dorvane
