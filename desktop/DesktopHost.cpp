#include "desktop/DesktopHost.h"

#include <SDL.h>

#include "Classes/Startup.h"
#include "Classes/core/Prelude.h"
#include "Classes/core/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace dorvane::desktop {
namespace {

constexpr int kPurchaseFailed = -1;
constexpr float kNoticeGrowSeconds = 0.2F;
constexpr float kNoticeStaySeconds = 2.5F;
constexpr float kNoticeShrunkScale = 0.1F;
// Of the screen's height, from the bottom. Titles are at the top of the dialogs and of the home screen, and
// at the foot of the prize wheel; this is below the home screen's name and above its Play button.
constexpr float kNoticeHeight = 0.53F;

// Grows in the middle of the screen and shrinks away, in place of any earlier notice.
void showNotice(const std::string& text) {
    Node& overlay = Director::get().overlay();
    overlay.removeAllChildren();
    Sprite* notice = overlay.addChild(Sprite::fromFile("notice.png"));
    notice->addChild(make<Label>(text, "Cambria20.fnt"))->setPosition(notice->contentSize().center());

    const Size screen = Director::get().winSize();
    notice->setPosition({screen.width / 2, screen.height * kNoticeHeight});
    notice->setScale(kNoticeShrunkScale);
    notice->runAction(action::sequence(action::scaleTo(kNoticeGrowSeconds, 1),
                                       action::scaleTo(kNoticeStaySeconds, 1),
                                       action::scaleTo(kNoticeGrowSeconds, kNoticeShrunkScale),
                                       action::call([notice] { notice->removeFromParent(); })));
}

}  // namespace

bool DesktopHost::buyChips(float /*value*/) {
    showNotice("Coins cannot be bought on the desktop.");
    startup::reportPurchase(kPurchaseFailed);
    return true;
}

bool DesktopHost::contactUs() {
    showNotice("There is no contact form on the desktop.");
    return false;
}

bool DesktopHost::openURL(const std::string& url) {
    if (url.starts_with("http://") || url.starts_with("https://")) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        showNotice("No web browser could be started.");
    } else if (url.starts_with("market:")) {
        showNotice("There is no app store on the desktop.");
    } else {
        showNotice("There is no page to open in this version.");
    }
    return false;
}

void DesktopHost::gameSaved(const std::optional<disk::Failure>& failure) {
    if (failure) showNotice((failure->named ? "Not safely saved: " : "Not saved: ") + failure->reason);
}

void DesktopHost::sayNothingIsSaved(const std::string& reason) {
    showNotice("Nothing can be saved: " + reason);
}

std::optional<std::string> DesktopHost::getVersion() {
    return settings::kVersion;
}

}  // namespace dorvane::desktop
