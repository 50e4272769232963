/*
 * Builds the quit dialog from single picture files and routes its buttons, the back key and
 * touches on the promotion picture. Exit saves the game and ends the program; the other ways out
 * pass through dismiss, which removes the dialog and then informs the delegate. Whether the
 * downloaded picture could be loaded is settled during construction, and that decides which link
 * is followed later.
 */
#include "Classes/popups/QuitLayer.h"

#include "Classes/core/Assets.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/Settings.h"
#include "Classes/popups/RecommendLayer.h"
#include "Classes/popups/Ui.h"
#include "engine/scene/Director.h"

namespace dorvane {
namespace {

// A downloaded picture of any pixel size is fitted into this, in design units.
constexpr Size kPictureBox{346, 200};

// This dialog's pictures are files of their own, not frames of an atlas.
Ref<Sprite> picture(std::string_view key) {
    return Sprite::fromFile(assets::name(key));
}

Ref<MenuItem> pictureButton(std::string_view normalKey, std::string_view pressedKey,
                            std::string_view positionKey, MenuItem::Handler handler) {
    return ui::buttonOf(picture(normalKey), picture(pressedKey), assets::position(positionKey),
                        std::move(handler));
}

}  // namespace

// app_ has to be filled before the body runs, since the promotion picture is chosen from it.
// Fetching the shared layer also makes it pick its next app if it already exists.
QuitLayer::QuitLayer() : app_(RecommendLayer::sharedRecommendLayer()->showAppInfo()) {
    listenForSingleTouches({.priority = 0, .swallows = false});
    initViewWithImage();
    ui::hideAd("pos_ad_top");
    listenForBackKey();
}

void QuitLayer::initViewWithImage() {
    addChild(picture("quit_bg"))->setPosition(Director::get().winSize().center());
    addPromotionImage();
    ui::addMenu(*this, {pictureButton("quit_button_cancel", "quit_button_cancel_on", "quit_btn_cancel",
                                      ui::handler(this, &QuitLayer::exitCancelPress)),
                        pictureButton("quit_button_exit", "quit_button_exit_on", "quit_btn_exit",
                                      ui::handler(this, &QuitLayer::exitOkPress)),
                        pictureButton("quit_button_try", "quit_button_try", "quit_btn_try",
                                      ui::handler(this, &QuitLayer::downPress))});
}

// Falls back to the built-in picture when no app has been shown, its file is missing, or the file
// cannot be loaded. promotionShown_ records the outcome, so that the link matches the picture, and
// when true it implies that app_ has a value.
void QuitLayer::addPromotionImage() {
    Ref<Texture> downloaded;
    if (app_ && RecommendInfo::isExistFile(app_->icon346x200Name)) {
        downloaded = TextureCache::get().loadUntrusted(app_->icon346x200Name, kPictureBox);
    }
    promotionShown_ = static_cast<bool>(downloaded);
    promotionImage_ = addChild(downloaded ? Sprite::fromTexture(downloaded) : picture("quit_bg_quitGame"));
    if (downloaded) ui::fitInto(*promotionImage_, kPictureBox);
    promotionImage_->setPosition(assets::position("quit_default_game"));
}

void QuitLayer::exitOkPress(Object* /*sender*/) {
    ui::playClick();
    // The game data must be written before the director is told to end.
    GameApp::shared().states().FlushGameData();
    Director::get().end();
}

void QuitLayer::exitCancelPress(Object* /*sender*/) {
    ui::playClick();
    dismiss();
}

void QuitLayer::downPress(Object* /*sender*/) {
    ui::playClick();
    followLink();
}

// Returns false so that the touch is not claimed here, even when it has followed the link.
bool QuitLayer::touchBegan(const Touch& touch) {
    if (ui::boxOf(*promotionImage_).contains(touch.location)) followLink();
    return false;
}

void QuitLayer::backKeyPressed() {
    exitCancelPress(this);
}

void QuitLayer::followLink() {
    // An app without a link leaves the dialog open and does nothing.
    if (promotionShown_ && app_->url.empty()) return;
    // A copy, since the dialog may be gone once it is dismissed.
    const std::string url = promotionShown_ ? app_->url : settings::kExitStoreLink;
    dismiss();
    GameApp::shared().openURL(url);
}

void QuitLayer::dismiss() {
    // Removal may drop the last other reference, yet delegate_ is read and this is passed on
    // afterwards.
    const Ref<QuitLayer> keepAlive(this);
    removeFromParent();
    if (delegate_) delegate_->quitLayerDidDissmiss(this);
}

}  // namespace dorvane
