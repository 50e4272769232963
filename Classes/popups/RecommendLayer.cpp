/*
 * Keeps a list of promotable apps, picks one at random and shows its icon once its pictures have
 * been fetched. The feed's answer fills the list and triggers a pick; the check's answer loads the
 * icon, and the beat timer starts the next round. The picked app and the shown app are kept apart,
 * so a touch opens the link of the icon on the screen even while another is on its way.
 */
#include "Classes/popups/RecommendLayer.h"

#include <algorithm>

#include "Classes/core/GameApp.h"
#include "Classes/popups/Ui.h"
#include "engine/scene/Director.h"

namespace dorvane {
namespace {

constexpr float kBeatSeconds = 20;
// A pick that gets no answer is replaced on every third beat.
constexpr int kBeatsPerRetry = 3;
// A game of this type promotes apps of every type; any other promotes only its own kind.
constexpr std::string_view kAnyType = "1";

}  // namespace

Ref<RecommendLayer> RecommendLayer::sharedRecommendLayer() {
    // Never destroyed, so that leaving the game does not wait for a download.
    static const Ref<RecommendLayer>* shared = nullptr;
    if (shared) {
        (*shared)->getCurAppInfo();
    } else {
        // No pick is made here, since the constructor has just asked for the feed and its answer
        // makes the first one.
        shared = new Ref<RecommendLayer>(make<RecommendLayer>());
    }
    return *shared;
}

RecommendLayer::RecommendLayer() {
    listenForSingleTouches({.priority = 0, .swallows = false});
    // The delegate is set before the request, because a cached answer can arrive during the call.
    recommendInfo_.setDelegate(this);
    recommendInfo_.requestRecommendInfo();
    // Even when the cache has already produced an icon: the banner first shows with its next pick.
    setVisible(false);
    Config::seedRandomFromClock();
}

// Keeps the apps of this game's own type, or all others if its type is "1" or it is not in the
// feed. The game itself is left out. If nothing remains, the former list stays.
void RecommendLayer::recommendInfoRequestSucess(const RecommendFeed& feed) {
    const auto own = std::ranges::find(feed.apps, GameApp::shared().getAppID(), &RecommendApp::id);
    const std::string_view ownType = own == feed.apps.end() ? kAnyType : std::string_view(own->type);

    std::vector<RecommendApp> candidates;
    for (auto app = feed.apps.begin(); app != feed.apps.end(); ++app) {
        if (app != own && (ownType == kAnyType || app->type == ownType)) candidates.push_back(*app);
    }
    if (candidates.empty()) return;
    setAppList(std::move(candidates));
    getCurAppInfo();
}

void RecommendLayer::getCurAppInfo() {
    // Cleared before the request, so that an answer arriving during the call is not overwritten.
    isloadFinished_ = false;
    if (appList_.empty()) {
        recommendInfo_.requestRecommendInfo();
        return;
    }
    const std::size_t count = appList_.size();
    // The same app may be picked twice in a row.
    curAppInfo_ = appList_[count < 2 ? 0 : static_cast<std::size_t>(Config::nextRandom()) % count];
    recommendInfo_.requestCheckRecommendInfo(*curAppInfo_);
}

void RecommendLayer::recommendInfoCheckSucess() {
    loadRecommendImage();
    isloadFinished_ = true;
    tickCount_ = 0;
}

void RecommendLayer::loadRecommendImage() {
    if (curAppInfo_ && RecommendInfo::isExistFile(curAppInfo_->iconName)) {
        loadCallBack(TextureCache::get().loadUntrusted(curAppInfo_->iconName, kIconBox));
    }
}

void RecommendLayer::loadCallBack(const Ref<Texture>& texture) {
    // Without a texture the old icon stays, and so does showAppInfo_, which keeps the link in step
    // with it.
    if (!texture) return;
    if (carriesIcon()) {
        bannerSprite_->setFrame(make<SpriteFrame>(texture));
    } else {
        bannerSprite_ = Sprite::fromTexture(texture);
        addChild(bannerSprite_);
    }
    ui::fitInto(*bannerSprite_, kIconBox);
    // Half the fitted size puts the icon flush with the corner: at 72 by 72 on a screen 640 high,
    // its centre is at (36, 604).
    const Point half = ui::boxOf(*bannerSprite_).size().center();
    bannerSprite_->setPosition({half.x, Director::get().winSize().height - half.y});

    if (delegate_ && target_) delegate_->recommendLayerDidShowImage(target_.get());
    setVisible(true);
    showAppInfo_ = curAppInfo_;
}

void RecommendLayer::onEnter() {
    beatTimer_.start(this, kBeatSeconds, [this](float /*dt*/) { onBeat(); });
}

void RecommendLayer::onExit() {
    beatTimer_.stop();
}

void RecommendLayer::onBeat() {
    if (!showAppInfo_) return;
    // An answered pick is followed by a new one on the next beat. An unanswered one is waited for
    // on beats 1 and 2 and replaced on beat 3, after about 60 seconds.
    if (!isloadFinished_ && ++tickCount_ % kBeatsPerRetry != 0) return;
    getCurAppInfo();
    // Offline, the icon is taken off but the layer stays; the next icon to load then gets a new
    // sprite.
    if (!GameApp::shared().netStates().getisInternetConnected() && parent() && carriesIcon()) {
        bannerSprite_->removeFromParent(Cleanup::No);
    }
}

bool RecommendLayer::touchBegan(const Touch& touch) {
    if (isShown() && carriesIcon() && showAppInfo_ && ui::boxOf(*bannerSprite_).contains(touch.location)) {
        GameApp::shared().openURL(showAppInfo_->url);
    }
    return false;
}

}  // namespace dorvane
