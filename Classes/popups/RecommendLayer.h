// The promotion banner: the icon of another of our apps in the top-left corner of the screen. It changes on
// a 20-second beat, and a touch opens that app's link. One layer serves the whole process; the home screen
// and some dialogs take turns to carry it, each detaching it without cleanup before the next one adds it.
#pragma once

#include <optional>
#include <vector>

#include "Classes/core/RecommendInfo.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace dorvane {

class RecommendLayerDelegate {
public:
    // An icon has been shown; the argument is the layer's target.
    virtual void recommendLayerDidShowImage(Node* target) = 0;

protected:
    ~RecommendLayerDelegate() = default;
};

class RecommendLayer : public Layer, public RecommendInfoDelegate {
public:
    // An icon of any pixel size is fitted into this, in design units.
    static constexpr Size kIconBox{72, 72};

    // The first call builds the layer and asks for the feed. Every later one makes it pick its next app.
    static Ref<RecommendLayer> sharedRecommendLayer();
    RecommendLayer();

    // Picks an app and has its pictures brought to disk. Without a list it asks for the feed again.
    void getCurAppInfo();
    void loadRecommendImage();
    void loadCallBack(const Ref<Texture>& texture);

    void recommendInfoRequestSucess(const RecommendFeed& feed) override;
    void recommendInfoCheckSucess() override;
    bool touchBegan(const Touch& touch) override;

    // The app whose icon is on the screen; nothing until the first one has been shown.
    const std::optional<RecommendApp>& showAppInfo() const { return showAppInfo_; }

    const std::vector<RecommendApp>& getAppList() const { return appList_; }
    void setAppList(std::vector<RecommendApp> apps) { appList_ = std::move(apps); }
    RecommendLayerDelegate* getDelegate() const { return delegate_; }
    void setDelegate(RecommendLayerDelegate* delegate) { delegate_ = delegate; }
    bool getisloadFinished() const { return isloadFinished_; }
    void setisloadFinished(bool finished) { isloadFinished_ = finished; }
    Node* getTarget() const { return target_.get(); }
    void setTarget(Ref<Node> target) { target_ = std::move(target); }

private:
    void onEnter() override;
    void onExit() override;
    void onBeat();
    bool carriesIcon() const { return bannerSprite_ && bannerSprite_->parent() == this; }

    Ref<Sprite> bannerSprite_;
    RecommendInfo recommendInfo_;
    std::vector<RecommendApp> appList_;
    std::optional<RecommendApp> curAppInfo_;  // picked last; its icon may still be on its way
    std::optional<RecommendApp> showAppInfo_;
    bool isloadFinished_ = false;  // the last pick has been answered
    int tickCount_ = 0;            // beats spent waiting since the last answer
    Timer beatTimer_;
    RecommendLayerDelegate* delegate_ = nullptr;
    Ref<Node> target_;
};

}  // namespace dorvane
