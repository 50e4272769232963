/*
 * Builds the parts of a dialog from picture and position keys, and runs what happens when one
 * opens, closes or has a switch pressed. The button makers all end in the first buttonOf(), which
 * joins two sprites, a position and a handler into a menu item. show() and hide() animate a panel
 * by its scale, with times from the application's config. The switches are rows of one table,
 * through which switchButton() and flipSwitch() reach the stored state.
 */
#include "Classes/popups/Ui.h"

#include <algorithm>
#include <array>

#include "Classes/core/Assets.h"
#include "Classes/core/GameApp.h"
#include "Classes/popups/RecommendLayer.h"

namespace dorvane::ui {
namespace {

// Shares of the show's duration.
constexpr float kGrowShare = 0.9F;
// The two shares add up to 1, so growing and settling together last exactly the configured
// duration.
constexpr float kSettleShare = 0.1F;

struct SwitchKind {
    std::string_view frameKey;
    bool (*isOn)(GameApp&);
    void (*set)(GameApp&, bool on);
};

// By Switch. Music and sound go through the application, which also starts and stops what is playing.
constexpr std::array<SwitchKind, 4> kSwitches{{
    {"btn_music", [](GameApp& app) { return app.getIsMusicOn(); },
     [](GameApp& app, bool on) { app.setIsMusicOn(on); }},
    {"btn_sound", [](GameApp& app) { return app.getIsSoundOn(); },
     [](GameApp& app, bool on) { app.setIsSoundOn(on); }},
    {"btn_vibration", [](GameApp& app) { return app.states().getIsShake(); },
     [](GameApp& app, bool on) { app.states().setIsShake(on); }},
    {"btn_effects", [](GameApp& app) { return app.states().getIsEffect(); },
     [](GameApp& app, bool on) { app.states().setIsEffect(on); }},
}};

// The enum value is the row number, so the rows must keep the order of Switch. A value past the
// last row makes at() throw std::out_of_range.
const SwitchKind& kindOf(Switch which) {
    return kSwitches.at(static_cast<std::size_t>(which));
}

std::string pressedKeyOf(std::string_view frameKey) {
    return std::string(frameKey) + "_on";
}

}  // namespace

// Keeps its own copy of the name, so the destructor removes the same atlas even when the caller's
// text is gone.
ScopedAtlas::ScopedAtlas(std::string_view asset) : asset_(asset) {
    SpriteFrameCache::get().addAtlas(asset_);
}

ScopedAtlas::~ScopedAtlas() {
    SpriteFrameCache::get().removeAtlas(asset_);
}

void addBackdrop(Node& dialog) {
    dialog.addChild(assets::sprite("bg_desk_normal", kScreenCenter));
}

Sprite* addBackdropAndPanel(Node& dialog, std::string_view frameKey, std::string_view positionKey) {
    addBackdrop(dialog);
    return dialog.addChild(assets::sprite(frameKey, positionKey));
}

Ref<MenuItem> buttonOf(const Ref<Sprite>& normal, const Ref<Sprite>& pressed, Point position,
                       MenuItem::Handler handler) {
    auto item = make<MenuItem>(normal, pressed, std::move(handler));
    item->setPosition(position);
    return item;
}

Ref<MenuItem> buttonOf(std::string_view normalKey, std::string_view pressedKey, std::string_view positionKey,
                       MenuItem::Handler handler) {
    return buttonOf(assets::sprite(normalKey), assets::sprite(pressedKey), assets::position(positionKey),
                    std::move(handler));
}

Ref<MenuItem> button(std::string_view frameKey, std::string_view positionKey, MenuItem::Handler handler) {
    return button(frameKey, assets::position(positionKey), std::move(handler));
}

Ref<MenuItem> button(std::string_view frameKey, Point position, MenuItem::Handler handler) {
    return buttonOf(assets::sprite(frameKey), assets::sprite(pressedKeyOf(frameKey)), position,
                    std::move(handler));
}

Ref<MenuItem> selectableButton(std::string_view stem, std::string_view positionKey,
                               MenuItem::Handler handler) {
    const std::string key(stem);
    // The joined keys are temporaries that live until buttonOf() has returned, so its views of
    // them stay valid.
    return buttonOf(key + "_normal", key + "_selected", positionKey, std::move(handler));
}

void setButtonFrames(MenuItem& button, std::string_view frameKey) {
    button.setFrames(assets::frame(frameKey), assets::frame(pressedKeyOf(frameKey)));
}

Menu* addMenu(Node& parent, std::vector<Ref<MenuItem>> buttons) {
    return parent.addChild(make<Menu>(std::move(buttons)));
}

Label* addLabel(Node& parent, std::string text, std::string_view font, std::string_view positionKey,
                Point anchor) {
    Label* label = parent.addChild(make<Label>(std::move(text), font));
    label->setAnchor(anchor);
    label->setPosition(assets::position(positionKey));
    return label;
}

// The smaller ratio is the one at which both sides fit. A 200 by 100 picture in a 100 by 100 box
// has ratios 0.5 and 1, takes 0.5 and becomes 100 by 50. A picture smaller than the box is
// enlarged.
void fitInto(Sprite& picture, Size box) {
    const Size size = picture.contentSize();
    picture.setScale(std::min(box.width / size.width, box.height / size.height));
}

Rect boxOf(const Sprite& picture) {
    const Size size = picture.contentSize();
    return Rect::around(picture.position(), {size.width * picture.scale(), size.height * picture.scaleY()});
}

Ref<Node> sceneOf(const Ref<Node>& dialog) {
    auto scene = make<Node>();
    scene->addChild(dialog);
    return scene;
}

void playClick() {
    GameApp::shared().sound().playBtnClickSound();
}

void show(Node& panel) {
    const Config& config = GameApp::shared().config();
    const float duration = config.getPopupDlgDuration();
    panel.setVisible(true);
    // Set before the action starts, so that the growth begins small even if the panel was left at
    // full size.
    panel.setScale(kShrunkScale);
    panel.runAction(action::sequence(action::scaleTo(kGrowShare * duration, config.getPopupDlgMaxScale()),
                                     action::scaleTo(kSettleShare * duration, 1)));
}

// The whole duration goes into shrinking from whatever scale the panel has. It is not made
// invisible here, so taking it away is up to `finished`.
void hide(Node& panel, std::function<void()> finished) {
    const float duration = GameApp::shared().config().getPopupDlgDuration();
    panel.runAction(
        action::sequence(action::scaleTo(duration, kShrunkScale), action::call(std::move(finished))));
}

void attachBanner(Node& dialog) {
    dialog.addChild(RecommendLayer::sharedRecommendLayer());
}

void detachBanner() {
    if (RecommendLayer::sharedRecommendLayer()->parent()) {
        // Without cleanup, since the same shared layer is attached to other dialogs too.
        RecommendLayer::sharedRecommendLayer()->removeFromParent(Cleanup::No);
    }
}

void showAd(std::string_view positionKey) {
    GameApp::shared().setAd(true, assets::position(positionKey));
}

void hideAd(std::string_view positionKey) {
    GameApp::shared().setAd(false, assets::position(positionKey));
}

Ref<MenuItem> switchButton(Switch which, std::string_view positionKey, MenuItem::Handler handler) {
    const SwitchKind& kind = kindOf(which);
    auto item = button(kind.frameKey, positionKey, std::move(handler));
    // Latched means off: a switch that is on gives false here.
    item->setLatched(!kind.isOn(GameApp::shared()));
    return item;
}

void flipSwitch(Switch which, MenuItem& button) {
    const SwitchKind& kind = kindOf(which);
    GameApp& app = GameApp::shared();
    // Comes before the flip, so the click that turns sound off is asked for while sound is still
    // on.
    playClick();
    kind.set(app, !kind.isOn(app));
    // Reads the state again after the setter, so the button shows what was stored, not what was
    // asked for.
    button.setLatched(!kind.isOn(app));
}

}  // namespace dorvane::ui
