// Asks whether to leave the game, and shows another of our apps meanwhile: the one on the promotion banner
// when its large picture has arrived, otherwise a fixed one. It has no animation, and unlike the other
// dialogs it answers the back key and removes itself.
#pragma once

#include <optional>

#include "Classes/core/RecommendInfo.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace dorvane {

class QuitLayer;

class QuitLayerDelegate {
public:
    // The dialog has already removed itself, and does not read the answer.
    virtual bool quitLayerDidDissmiss(QuitLayer* /*dialog*/) { return false; }

protected:
    ~QuitLayerDelegate() = default;
};

class QuitLayer : public Layer {
public:
    QuitLayer();

    QuitLayerDelegate* getDelegate() const { return delegate_; }
    void setDelegate(QuitLayerDelegate* delegate) { delegate_ = delegate; }

    void exitOkPress(Object* sender);
    void exitCancelPress(Object* sender);
    // The try button.
    void downPress(Object* sender);

    bool touchBegan(const Touch& touch) override;
    void backKeyPressed() override;

private:
    void initViewWithImage();
    void addPromotionImage();
    void followLink();
    void dismiss();

    Sprite* promotionImage_ = nullptr;
    std::optional<RecommendApp> app_;  // a copy, since the banner moves on
    bool promotionShown_ = false;      // the picture is the app's own
    QuitLayerDelegate* delegate_ = nullptr;
};

}  // namespace dorvane
